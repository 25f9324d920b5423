#include "engine/Stage.h"

#include "engine/Runtime.h"
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

namespace engine {

StageDrawers::StageDrawers(Runtime& runtime, RenderDevice& device)
    : world(runtime, device), ui(runtime, device) {}

void SoundStart::draw() {
    // The second frame is drawn once the first is on the screen.
    if (++framesDrawn == 2)
        stage.openSound(runtime);
}

Stage::Stage(const DisplayOptions& display, const std::filesystem::path& artFolder, bool sound,
             const std::vector<std::string>& firstArt)
    : wantSound(sound) {
    const bool drawn = display.mode != DisplayMode::None;
    // A window's size in pixels is known only once it is open: guessed here as its size in points, which
    // is what it is without high-DPI scaling, and a fullscreen one is not guessed at all.
    std::unique_ptr<ArtAhead> ahead;
    if (drawn && !firstArt.empty() && !(display.mode == DisplayMode::Window && display.fullscreen))
        ahead = std::make_unique<ArtAhead>(
            artFolder, firstArt, Vec2{static_cast<float>(display.width), static_cast<float>(display.height)});
    screen = Display::open(display);
    art = std::make_unique<TextureLibrary>(screen->device(), artFolder, drawn, std::move(ahead));
}

Stage::~Stage() {
    // The textures live on the display's device, and the sound device closes before the process tears down.
    art.reset();
    speaker.reset();
    screen.reset();
    // Once nothing of SDL is in use, what it started behind the subsystems (the session bus, hints) goes too,
    // so a sanitizer sees a clean exit.
    if (SDL_WasInit(0) == 0)
        SDL_Quit();
}

std::unique_ptr<StageDrawers> Stage::show(Runtime& runtime) {
    runtime.setAssetLibrary(this);
    if (speaker)
        runtime.sound().use(*speaker);
    runtime.setInputSource(&screen->input());
    auto drawers = std::make_unique<StageDrawers>(runtime, screen->device());
    if (wantSound && !speaker)
        drawers->soundStart = std::make_unique<SoundStart>(runtime, *this);
    return drawers;
}

void Stage::openSound(Runtime& runtime) {
    if (!speaker)
        speaker = SdlAudioBackend::open();
    if (speaker)
        runtime.sound().use(*speaker);
}

} // namespace engine
