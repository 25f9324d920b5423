/*
 * Loads the game's scenes at a range of screen sizes and checks where things land: the camera's
 * view, the background art, the buttons and texts, and the demo figures behind the menu.
 * ScreenShapes starts the game at the size given by the test parameter, and its load method brings
 * up a scene in a given mode. The tests then set screen insets or open panels, and only after that
 * take a layout or the drawn texts, so that what they measure includes those changes.
 * TypeOnScreens reuses the same fixture over its own list of sizes.
 */
#include "GameFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRasterizer.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

struct Shape {
    int width;
    int height;
};

// Gives each case a name such as 1280x720. GoogleTest wants names of letters and digits that
// differ within a suite, so two equal shapes in one list would clash.
std::string describe(const testing::TestParamInfo<Shape>& shape) {
    return std::to_string(shape.param.width) + "x" + std::to_string(shape.param.height);
}

// A phone's banner on this height, as the desktop ad overlay sizes it: 50 of 480 points.
float bannerHeight(int viewHeight) { return 50.0f * static_cast<float>(viewHeight) / 480.0f; }

} // namespace

class ScreenShapes : public GameTest, public testing::WithParamInterface<Shape> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so the size can already be
    // read here.
    ScreenShapes() : GameTest(GetParam().width, GetParam().height) {}

    // Stores the mode before loading, so the scene finds it from its first frame, then runs two
    // frames before anything is measured.
    void load(const char* scene, int mode) {
        settings.setInt("GAMEMODE", mode);
        runtime.loadSceneNow(scene);
        run(2);
    }
};

TEST_P(ScreenShapes, TheWholeOutputIsTheGameViewAndTheCameraSeesAtLeastTheDuelsBox) {
    load("Game", 1);
    const engine::Vec2 view = runtime.screenSize();
    EXPECT_EQ(view,
              (engine::Vec2{static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)}))
        << "no bars";
    const engine::Camera& camera = *engine::Camera::main(runtime);
    const engine::Vec2 half = camera.halfExtents();
    const float size = camera.orthographicSize;
    // The duel's box is size high and size times aspect wide, both as halves. A view wider than
    // the box shows more at the sides and a narrower one more above and below, but neither may cut
    // into the box.
    EXPECT_GE(half.y, size - 1e-4f);
    EXPECT_GE(half.x, size * engine::Screen::aspect - 1e-4f);
    // Without this a camera zoomed far out would pass the two checks above; at least one half
    // extent has to equal the box's own.
    EXPECT_TRUE(std::abs(half.y - size) < 1e-3f || std::abs(half.x - size * engine::Screen::aspect) < 1e-3f)
        << "one side of the box touches the edge of the view";

    // The sky behind everything covers the view, whatever its shape.
    const auto& sky = *runtime.find("Main Camera/Sky")->getComponent<engine::SpriteRenderer>();
    // Comparing halves takes the sky as centred on the camera, whose child it is.
    EXPECT_GE(sky.size.x / 2, half.x);
    EXPECT_GE(sky.size.y / 2, half.y);
}

// The hills behind each scene reach both edges of the view, as it first shows, whatever its shape.
TEST_P(ScreenShapes, TheHillsSpanTheWholeWidthOfEveryScene) {
    for (const char* scene : {"Boot", "Menu", "Game", "BirdHunt"}) {
        SCOPED_TRACE(scene);
        // The string_view makes this a comparison of characters; comparing the bare pointers would
        // not be.
        load(scene, std::string_view{scene} == "BirdHunt" ? 2 : 1);
        const engine::Camera& camera = *engine::Camera::main(runtime);
        const float centre = camera.transform().position().x;
        const float half = camera.halfExtents().x;
        int hills = 0;
        for (const engine::SpriteRenderer* sprite : runtime.sprites().all()) {
            const engine::GameObject& layer = sprite->gameObject();
            if (layer.name.find("Hills") == std::string::npos)
                continue;
            ++hills;
            // The pivot is the fraction of the width that lies left of the object's point. With x
            // at 3, a width of 20 and a pivot of 0.5, the art runs from -7 to 13.
            const float x = layer.transform().position().x;
            EXPECT_LE(x - sprite->pivot.x * sprite->size.x, centre - half)
                << layer.name << " ends left of the view";
            EXPECT_GE(x + (1 - sprite->pivot.x) * sprite->size.x, centre + half)
                << layer.name << " ends right of the view";
        }
        // Also keeps the loop from passing with nothing checked, should the layers be renamed.
        EXPECT_EQ(hills, 2) << "the far and the near hills";
    }
}

TEST_P(ScreenShapes, NothingToPressOrReadLiesUnderABanner) {
    struct Scene {
        const char* name;
        int mode;
        // Panels to open before the walk, so their buttons are walked too.
        std::vector<const char*> open;
    };
    const Scene scenes[] = {
        {"Menu", 1, {}},
        {"Game", 1, {}},
        {"Game", 1, {"Canvas/ResultPanel"}},
        {"Game", 1, {"Canvas/PausePanel"}},
        {"BirdHunt", 2, {}},
        {"BirdHunt", 2, {"Canvas/ResultPanel"}},
    };
    // A 720 pixel high view gives 75 pixels, a 1080 pixel one 112.5.
    const float banner = bannerHeight(GetParam().height);
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(std::string{scene.name} +
                     (scene.open.empty() ? "" : std::string{" with "} + scene.open[0]));
        // Loads afresh for each entry, so a panel opened for one is not still open in the next.
        load(scene.name, scene.mode);
        runtime.setScreenInsets({.bottom = banner});
        for (const char* panel : scene.open)
            runtime.find(panel)->setActive(true);
        int walked = 0;
        // Taken after the inset is set and the panels are open, since both change what is laid out
        // and where.
        const engine::ui::UiLayout layout = engine::ui::UiLayout::of(runtime);
        for (const engine::ui::UiElement& element : layout.elements()) {
            // Elements in the world are not held to the screen's edges.
            if (element.inWorld)
                continue;
            const auto* button = element.object->getComponent<engine::ui::Button>();
            const auto* text = element.object->getComponent<engine::ui::Text>();
            // Disabled buttons, blank texts and plain art may reach under the banner; only what
            // can be pressed or read is held to the limits.
            const bool matters = (button && button->enabled()) || (text && !text->text.empty());
            if (!matters)
                continue;
            ++walked;
            const engine::ui::Rect rect = element.rect();
            // Screen y grows upward from the bottom, so the lower edge is the one the banner
            // threatens. Half a pixel is allowed for rounding here and at the other edges.
            EXPECT_GE(rect.min.y, banner - 0.5f) << element.object->name << " reaches under the banner";
            EXPECT_GE(rect.min.x, -0.5f) << element.object->name;
            EXPECT_LE(rect.max.x, runtime.screenSize().x + 0.5f) << element.object->name;
            EXPECT_LE(rect.max.y, runtime.screenSize().y + 0.5f) << element.object->name;
        }
        EXPECT_GE(walked, 3) << "the walk found what the player reads and presses";
    }
}

// The demo duel behind the menu is what the player sees of the game before choosing: both figures stand
// clear of every card and button, with the banner or without it, and each level's name fits its button.
TEST_P(ScreenShapes, TheMenuLeavesBothDemoFiguresInSightAndEveryLevelNameInsideItsButton) {
    load("Menu", 1);
    const engine::Camera& camera = *engine::Camera::main(runtime);
    const engine::Vec2 view = runtime.screenSize();
    // The figure's body art, 1 by 2 units standing on its object's point, as the game view shows it.
    const auto bodyOf = [&](const char* figure) {
        const engine::Vec3 feet = runtime.find(figure)->transform().position();
        const engine::Vec2 a{camera.worldToScreenPoint(feet + engine::Vec3{-0.5f, 0, 0})};
        const engine::Vec2 b{camera.worldToScreenPoint(feet + engine::Vec3{0.5f, 2, 0})};
        // Sorting the corners keeps min below max on both axes, which the overlap test relies on.
        return engine::ui::Rect{glm::min(a, b), glm::max(a, b)};
    };
    const auto overlap = [](const engine::ui::Rect& a, const engine::ui::Rect& b) {
        // The comparisons are strict, so rectangles that only share an edge do not overlap: spans
        // 0 to 10 and 10 to 20 fail on 10 < 10.
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    // One loaded scene serves both passes. The banner comes second and its inset stays set after
    // the loop, so the level names further down are measured with it in place.
    for (const float banner : {0.0f, bannerHeight(GetParam().height)}) {
        SCOPED_TRACE(banner > 0 ? "with a banner" : "without a banner");
        runtime.setScreenInsets({.bottom = banner});
        const engine::ui::UiLayout layout = engine::ui::UiLayout::of(runtime);
        int buttons = 0;
        for (const char* figure : {"Archer/Figure", "Rival/Figure"}) {
            const engine::ui::Rect body = bodyOf(figure);
            EXPECT_GE(body.min.x, 0) << figure << " stands in the view";
            EXPECT_LE(body.max.x, view.x) << figure;
            EXPECT_GE(body.min.y, banner) << figure << " stands above the banner";
            EXPECT_LE(body.max.y, view.y) << figure;
            for (const engine::ui::UiElement& element : layout.elements()) {
                const auto* button = element.object->getComponent<engine::ui::Button>();
                if (element.inWorld || !button || !button->enabled())
                    continue;
                // Counted once for each figure, so ten buttons on the menu make twenty here.
                ++buttons;
                EXPECT_FALSE(overlap(body, element.rect())) << element.object->name << " covers " << figure;
            }
        }
        EXPECT_GE(buttons, 2 * 10) << "the walk met the cards, the levels and the corner buttons";

        // The three cards stand on one line.
        const auto bottomOf = [&](const char* card) {
            return layout.find(*runtime.find(card))->rect().min.y;
        };
        EXPECT_FLOAT_EQ(bottomOf("TwoPlayersBTN"), bottomOf("ComputerBTN"));
        EXPECT_FLOAT_EQ(bottomOf("HuntingBTN"), bottomOf("ComputerBTN"));
    }

    engine::ui::TextRasterizer fonts{{}, {}};
    // The skip stands after the figure checks, so a machine without fonts still runs those.
    if (!fonts.hasFont())
        GTEST_SKIP() << "no font to measure the level names with";
    const engine::ui::UiLayout layout = engine::ui::UiLayout::of(runtime);
    for (const char* level : {"EasyLevel", "NormalLevel", "HardLevel", "DeadeyeLevel"}) {
        const engine::ui::UiElement& button = *layout.find(*runtime.find(level));
        const engine::GameObject& label = *runtime.find(std::string{level} + "Label");
        const auto& text = *label.getComponent<engine::ui::Text>();
        // Sized with the button's scale, the same one used for the margin below, so name and
        // button are compared in the same pixels.
        const int pixelSize = text.pixelSize(button.unitScale, 1);
        const float width = static_cast<float>(fonts.rasterize(text.text, pixelSize, 0, text.font).width);
        // A few reference pixels of the button's art show on either side of the name.
        EXPECT_LE(width + 8 * button.unitScale, button.rect().size().x)
            << text.text << " runs over its button";
    }
}

// The shapes run from 4:3 at 1024x768 to about 2.39:1 at 3440x1440, so the view is tried both
// narrow and very wide.
INSTANTIATE_TEST_SUITE_P(Phones, ScreenShapes,
                         testing::Values(Shape{1280, 720}, Shape{2340, 1080}, Shape{1024, 768},
                                         Shape{2520, 1080}, Shape{2560, 1080}, Shape{3440, 1440}),
                         describe);

// A type of its own, because a suite's tests run for every list instantiated on it; this keeps the
// two lists of shapes apart.
class TypeOnScreens : public ScreenShapes {};

// Every text of the menu, the duel and their panels is drawn in the rounded face, at least 12 pixels to the
// em (the screens here have one pixel per point), and a text that fits its box at its own size still fits
// it at that least size.
TEST_P(TypeOnScreens, EveryTextIsRoundedLegibleAndInsideItsBox) {
    // Each entry is played for its seconds, then its panels are switched on directly, then its
    // buttons are clicked as a player would.
    struct Scene {
        const char* name;
        // Seconds to play first: the duel's HUD comes in after its opening.
        double seconds;
        std::vector<const char*> open;
        std::vector<const char*> click;
    };
    const Scene scenes[] = {
        {"Menu", 1, {}, {}}, {"Menu", 1, {}, {"SettingsButton"}}, {"Menu", 1, {}, {"QuitButton"}},
        {"Game", 4, {}, {}}, {"Game", 4, {}, {"PauseButton"}},    {"Game", 4, {"Canvas/ResultPanel"}, {}},
    };
    engine::ui::TextRasterizer fonts{{}, {}};
    if (!fonts.hasDisplayFont())
        GTEST_SKIP() << "no rounded font to draw with";
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(std::string{scene.name} +
                     (scene.click.empty() ? "" : std::string{" after "} + scene.click[0]) +
                     (scene.open.empty() ? "" : std::string{" with "} + scene.open[0]));
        load(scene.name, 1);
        // Seconds become frames at 60 to the second, so 4 seconds are 240 frames.
        run(static_cast<int>(scene.seconds * 60));
        for (const char* panel : scene.open)
            runtime.find(panel)->setActive(true);
        for (const char* button : scene.click)
            click(button);
        // Half a second for whatever was opened or clicked to come in before the texts are
        // collected.
        run(30);
        const std::vector<engine::ui::DrawnText> texts = drawers->ui.drawnTexts();
        EXPECT_GE(texts.size(), 4u) << "the walk found what the player reads";
        for (const engine::ui::DrawnText& text : texts) {
            const std::string what = text.object->name + " \"" + text.text + "\" " +
                                     std::to_string(text.size.x) + " in " + std::to_string(text.box.size().x);
            EXPECT_GE(text.pixelSize, engine::ui::Text::minimumPointSize) << what;
            // A letter the rounded face lacks (a pointer's arrow) sends its text to the body face.
            EXPECT_EQ(text.face, fonts.faceFor(text.text, engine::ui::FontFace::Display)) << what;
            const auto& label = *text.object->getComponent<engine::ui::Text>();
            // Measures the text at the size its label asks for, without the least size: a font
            // size of 20 at a scale of 0.5 gives 10 pixels, where the drawn text has at least 12.
            const engine::Image own = fonts.rasterize(
                text.text, static_cast<int>(std::lround(label.fontSize * text.unitScale)), 0, label.font);
            // One pixel more each way allows for rounding to whole pixels.
            const engine::Vec2 room = text.box.size() + engine::Vec2{1};
            // A text too wide at its own size is not judged here, since the least size is not what
            // makes it run over. Height is treated the same way, on its own.
            if (static_cast<float>(own.width) <= room.x) {
                EXPECT_LE(text.size.x, room.x) << what << " runs out of its box at the least size";
            }
            if (static_cast<float>(own.height) <= room.y) {
                EXPECT_LE(text.size.y, room.y) << what << " runs out of its box at the least size";
            }
        }
    }
}

// The 360 pixel high shape is the smallest of all, where scaled type is likeliest to fall below
// the least size.
INSTANTIATE_TEST_SUITE_P(Phones, TypeOnScreens,
                         testing::Values(Shape{780, 360}, Shape{1280, 720}, Shape{1024, 768},
                                         Shape{2340, 1080}),
                         describe);
