#include "../engine/RuntimeFixture.h"
#include "engine/render/Display.h"
#include "engine/render/sdl/SdlRenderDevice.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <functional>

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

namespace {

// The same UI on a device that draws only what changed since the frame before.
class DrawChanges : public RuntimeTest {
protected:
    DrawChanges() { runtime.loadSceneNow("Panels"); }

    engine::SdlRenderDevice& device() { return dynamic_cast<engine::SdlRenderDevice&>(display->device()); }

    std::vector<std::uint32_t> shoot() {
        display->device().beginFrame({0.1f, 0.2f, 0.3f, 1});
        runtime.frame(1.0 / 60);
        const std::filesystem::path file = testFolder() / "changes.png";
        EXPECT_TRUE(display->device().saveScreenshot(file));
        display->device().present();
        std::vector<std::uint32_t> pixels;
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            for (int y = 0; y < argb->h; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
                pixels.insert(pixels.end(), row, row + argb->w);
            }
            SDL_FreeSurface(argb);
            SDL_FreeSurface(loaded);
        }
        EXPECT_EQ(pixels.size(), 640u * 360u) << "cannot read " << file;
        return pixels;
    }

    // The frame as drawn whole, from nothing.
    std::vector<std::uint32_t> shootWhole() {
        device().invalidate();
        return shoot();
    }

    engine::GameObject& object(std::string_view path) { return *runtime.find(path); }

    std::unique_ptr<engine::Display> display = engine::Display::open({.mode = engine::DisplayMode::Offscreen,
                                                                      .width = 640,
                                                                      .height = 360,
                                                                      .softwareRenderer = true,
                                                                      .drawChangesOnly = true});
    engine::ui::UiRenderer ui{runtime, display->device()};
};

int differingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differing += a[i] != b[i] ? 1 : 0;
    return differing;
}

} // namespace

TEST_F(DrawChanges, AFrameDrawnInPartsIsTheFrameDrawnWhole) {
    // A surface in memory keeps its pixels: a few frames that change the colour of the front image show it.
    auto& front = *object("Canvas/Front").getComponent<engine::ui::Image>();
    for (int i = 0; i < 12 && !device().keepsLastFrame(); ++i) {
        front.color = i % 2 ? engine::Color{0, 0, 1, 1} : engine::Color{0.8f, 0.1f, 0.1f, 1};
        shoot();
    }
    ASSERT_TRUE(device().keepsLastFrame());
    auto& panel = *object("Canvas/Panel").getComponent<engine::ui::Image>();

    auto& score = *object("Canvas/Score").getComponent<engine::ui::Text>();
    auto& caption = *object("Canvas/Panel/Inner/Caption").getComponent<engine::ui::Text>();
    auto& back = *object("Canvas/Back").getComponent<engine::ui::Image>();
    const struct {
        const char* change;
        std::function<void()> make;
        bool inParts = true;
    } changes[] = {
        // Each new text is a new texture, which may take the address of the one that went.
        {"a longer text", [&] { score.text = "Score: 12345"; }},
        {"a shorter text", [&] { score.text = "Score: 9"; }},
        {"a text of the same length", [&] { score.text = "Score: 8"; }},
        {"text under a panel's text", [&] { caption.text = "Stop"; }},
        {"a colour",
         [&] {
             panel.color = {0, 0.5f, 1, 1};
         }},
        {"an image under another goes", [&] { back.setEnabled(false); }},
        {"and comes back", [&] { back.setEnabled(true); }},
        {"a text goes", [&] { score.text.clear(); }},
        // Most of the view changes: drawn whole.
        {"the cover over everything comes", [&] { object("Canvas/Cover").setActive(true); }, false},
        {"and goes", [&] { object("Canvas/Cover").setActive(false); }, false},
        {"nothing", [] {}},
    };
    for (const auto& change : changes) {
        change.make();
        const auto before = device().redrawCounts();
        const auto inParts = shoot();
        const auto after = device().redrawCounts();
        EXPECT_EQ(after.whole == before.whole, change.inParts) << change.change;
        const auto whole = shootWhole();
        EXPECT_EQ(differingPixels(inParts, whole), 0) << change.change;
    }
    // The whole frame just drawn, once more: nothing to draw, and the shot still shows it.
    const auto before = device().redrawCounts();
    const auto again = shoot();
    EXPECT_EQ(device().redrawCounts().unchanged, before.unchanged + 1);
    EXPECT_EQ(differingPixels(again, shootWhole()), 0);
}
