#include "../engine/RuntimeFixture.h"
#include "engine/render/Display.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

namespace {

// The UI drawn for real: an offscreen software surface of 640x360, half the reference size.
class Screenshot : public RuntimeTest {
protected:
    Screenshot() { runtime.loadSceneNow("Panels"); }

    // Pixels brighter than mid-grey inside a rectangle of device pixels of a fresh screenshot.
    int brightPixels(int left, int top, int width, int height) {
        display->device().beginFrame({0, 0, 0, 1});
        runtime.frame(1.0 / 60);
        const std::filesystem::path file = testFolder() / "ui.png";
        EXPECT_TRUE(display->device().saveScreenshot(file));
        display->device().present();
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) {
            ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
            return -1;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        int bright = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) {
                const auto* pixel = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
                bright += pixel[0] + pixel[1] + pixel[2] > 3 * 128 ? 1 : 0;
            }
        SDL_FreeSurface(rgba);
        return bright;
    }

    std::unique_ptr<engine::Display> display = engine::Display::open(
        {.mode = engine::DisplayMode::Offscreen, .width = 640, .height = 360, .softwareRenderer = true});
    engine::ui::UiRenderer ui{runtime, display->device()};
};

} // namespace

TEST_F(Screenshot, TextShowsUpInTheDrawnPixels) {
    // The score label's box, 300x50 reference pixels at the top centre, over nothing but the background.
    EXPECT_GT(brightPixels(245, 5, 150, 25), 40);
    runtime.find("Canvas/Score")->getComponent<engine::ui::Text>()->text.clear();
    EXPECT_EQ(brightPixels(245, 5, 150, 25), 0);
}
