#pragma once

#include "Bot.h"
#include "CommandLine.h"
#include "OnlineRun.h"
#include "OutputFifos.h"
#include "RunFolders.h"
#include "ScriptedClicks.h"
#include "TemporaryFolder.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Stage.h"
#include "engine/replay/Recording.h"
#include "platform/DesktopPlatform.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The game's assets folder: --assets, else where the executable finds it. Throws UsageError when none.
std::filesystem::path gameAssetsFolder(const Options& options, const std::filesystem::path& executable);

// One run of the game as the command line asks: the settings store, the display (a window, an offscreen
// surface for a screenshot, or nothing), sound, the runtime on the first scene, and the loop until the
// window closes or the frame or time limit is reached. The --pref values are in the store when the first
// scene is built, so its creation hooks read them, and reach the file only once it stands: bad flags throw
// UsageError, and a first scene that is missing or bad throws engine::LoadError, with the file untouched.
// The log file (see RunFolders) is started (the run before kept as .1) in every case. A headless run
// keeps its settings in a folder of its own, removed at exit, unless --prefs names one: scripted and bot
// runs never touch the player's.
class GameRun {
public:
    GameRun(const Options& options, const std::filesystem::path& executable);
    // Runs to the end; the process's exit status.
    int play();
    // The scenes the assets folder holds, the build list first; empty when there is no assets folder.
    static std::vector<std::string> sceneNames(const Options& options,
                                               const std::filesystem::path& executable);

private:
    bool finished(std::uint64_t frames, double seconds) const;
    // Whether the frame that would bring the run to `frames` and `seconds` ends it, as far as can be told
    // before it runs: a quit asked within it is known only after it.
    bool lastFrameAhead(std::uint64_t frames, double seconds) const;
    RunFolders chooseFolders();
    double nextDelta();
    void handle(const engine::DisplayEvents& events);
    // One shown frame of the game; false when an ad covered it.
    bool step(double delta);
    bool saveScreenshot(const std::filesystem::path& file, bool announce);

    const Options& options;
    std::unique_ptr<OutputFifos> outputFifos;
    std::unique_ptr<TemporaryFolder> ownFolder;
    RunFolders folders;
    std::unique_ptr<platform::DesktopPlatform> desktop;
    std::unique_ptr<engine::SettingsStore> settings;
    std::unique_ptr<engine::Stage> stage;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::StageDrawers> drawers;
    std::unique_ptr<platform::DesktopAdOverlay> ads;
    std::unique_ptr<Bot> bot;
    std::unique_ptr<ScriptedClicks> clicks;
    std::unique_ptr<OnlineRun> online;
    std::optional<engine::Recording> replay;
    double lastFrameStart = 0;
    bool quitRequested = false;
    // The stored fullscreen choice as last seen, so a change to it (the settings panel) moves the window.
    bool fullscreenStored = false;
};
