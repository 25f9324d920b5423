#pragma once

#include "Bot.h"
#include "CommandLine.h"
#include "GameAssets.h"
#include "ScriptedClicks.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/render/Display.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UiRenderer.h"

#include <filesystem>
#include <memory>

// One run of the game as the command line asks: the settings store, the display (a window, an offscreen
// surface for a screenshot, or nothing), sound, the runtime on the first scene, and the loop until the
// window closes or the frame or time limit is reached. Bad flags or data throw UsageError or
// engine::LoadError before anything saved is touched.
class GameRun {
public:
    GameRun(const Options& options, const std::filesystem::path& executable);
    ~GameRun();
    // Runs to the end; the process's exit status.
    int play();

private:
    bool finished(std::uint64_t frames, double seconds) const;
    double nextDelta();
    void handle(const engine::DisplayEvents& events);
    void saveScreenshot(const std::filesystem::path& file, bool announce);

    const Options& options;
    std::filesystem::path dataFolder;
    std::unique_ptr<engine::SettingsStore> settings;
    std::unique_ptr<engine::Display> display;
    engine::SoundLibrary sounds;
    std::unique_ptr<engine::TextureLibrary> textures;
    std::unique_ptr<GameAssets> assets;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::WorldRenderer> world;
    std::unique_ptr<engine::ui::UiRenderer> ui;
    Bot bot;
    std::unique_ptr<ScriptedClicks> clicks;
    double lastFrameStart = 0;
    bool quitRequested = false;
};
