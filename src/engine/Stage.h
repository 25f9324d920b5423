#pragma once

#include "engine/AssetLibrary.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/render/Display.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UiRenderer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Runtime;
class Stage;

// Opens the stage's sound device for the runtime once the runtime's first frame has been drawn and shown, so
// a slow device, or none (a tenth of a second spent finding that out), never holds back the first picture.
class SoundStart : public FrameDrawer {
public:
    SoundStart(Runtime& runtime, Stage& stage) : FrameDrawer(runtime), runtime(runtime), stage(stage) {}
    void draw() override;

private:
    Runtime& runtime;
    Stage& stage;
    int framesDrawn = 0;
};

// The drawers that show one runtime: its world, then its UI over it. They join the runtime's drawers when
// made and leave them when destroyed, before or after the runtime; the sound start must go before the stage.
class StageDrawers {
public:
    StageDrawers(Runtime& runtime, RenderDevice& device);
    WorldRenderer world;
    ui::UiRenderer ui;
    std::unique_ptr<SoundStart> soundStart;
};

// Everything that shows a game to a player: the display, sound, and the art and sounds that scene files
// name. The sound library starts empty: the game adds its own sounds to sounds(). Made before the runtime it
// shows, which takes it as its asset library:
//
//     Stage stage{{.mode = DisplayMode::None}, assets / "art", false};
//     Runtime runtime{Resources{assets}, settings};
//     const auto drawers = stage.show(runtime);   // declared after the runtime, so it goes first
//
// With DisplayMode::None nothing is ever drawn, so its art is named and checked but not rasterised.
// With `sound` it opens the sound device (SDL_mixer, or silence with a log line when none opens) once the
// first frame shown has been drawn, and keeps it for its lifetime; until then, and without `sound`, sources
// play silently but still know how long they play.
class Stage : public AssetLibrary {
public:
    // A one-line std::runtime_error when the display cannot open. `firstArt` names the art the first scene
    // will ask for (any other names are passed over): it is rasterised on worker threads while the display
    // opens.
    Stage(const DisplayOptions& display, const std::filesystem::path& artFolder, bool sound,
          const std::vector<std::string>& firstArt = {});
    ~Stage() override;
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // From now on the runtime finds its textures and sounds here, reads the display's pointer and is drawn
    // each frame by the drawers returned.
    [[nodiscard]] std::unique_ptr<StageDrawers> show(Runtime& runtime);

    Display& display() { return *screen; }
    TextureLibrary& textures() { return *art; }
    SoundLibrary& sounds() { return clips; }

    Texture* texture(std::string_view name) override { return art->texture(name); }
    AudioClip* sound(std::string_view name) override { return clips.sound(name); }

private:
    friend class SoundStart;
    void openSound(Runtime& runtime);

    bool wantSound;
    std::unique_ptr<Display> screen;
    std::unique_ptr<AudioBackend> speaker;
    SoundLibrary clips;
    std::unique_ptr<TextureLibrary> art;
};

} // namespace engine
