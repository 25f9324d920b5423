/*
 * Runs the UI renderer over the fixture scene and checks the geometry, texture ranges, colours and
 * order of the draws it sends to a recording device, along with the clicks the buttons receive.
 * The images differ in colour, so a test finds an image's draw by its colour. drawFrame() empties
 * the record before it runs a frame, so a draw pointer from an earlier frame must not be used
 * afterwards. Pointer events are scheduled for nextFrame() and must be set before that frame runs.
 * Draws count y downwards in device pixels, while pointer positions and centreOf() count it
 * upwards.
 */
#include "UiFixture.h"
#include "engine/render/AtlasPage.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

using engine::Vec2;
using engine::Vec3;
using engine::ui::Image;
using engine::ui::Rect;

namespace {

// These serve as keys for finding draws: Back is red, Front blue, Panel grey, Inner green, Bar
// yellow and the Progress fill magenta. They carry no alpha, so a faded image is still found by
// its colour and its opacity is checked separately.
const Vec3 red{1, 0, 0};
const Vec3 blue{0, 0, 1};
const Vec3 grey{0.2f, 0.2f, 0.2f};
const Vec3 green{0, 1, 0};
const Vec3 yellow{1, 1, 0};
const Vec3 magenta{1, 0, 1};

// Compares the horizontal edges alone, so it fits both device bounds and u ranges; the small
// tolerance absorbs float rounding.
MATCHER_P2(SpansX, left, right, "") {
    return std::abs(arg.min.x - left) < 1e-3f && std::abs(arg.max.x - right) < 1e-3f;
}
MATCHER_P(IsRect, expected, "") {
    return glm::all(glm::lessThan(glm::abs(arg.min - expected.min), Vec2{1e-3f})) &&
           glm::all(glm::lessThan(glm::abs(arg.max - expected.max), Vec2{1e-3f}));
}

// The draw must point into this same vector, as the index is a pointer difference. A draw that was
// not found gives -1.
std::ptrdiff_t indexOf(const std::vector<RecordingDevice::Draw>& draws, const RecordingDevice::Draw* draw) {
    return draw ? draw - draws.data() : -1;
}

// The bar is 400 wide, so a quarter is 100 pixels. From the right that leaves x 1160..1260 and u
// 0.75..1: the picture is cut, not squeezed into the smaller space.
struct FillCase {
    const char* name;
    Image::FillOrigin origin;
    float fill;
    // Expected device x and texture u ranges of the bar; the bar spans x 860..1260.
    float left;
    float right;
    float uLeft;
    float uRight;
};
void PrintTo(const FillCase& testCase, std::ostream* out) { *out << testCase.name; }

class Fills : public UiTest, public testing::WithParamInterface<FillCase> {};

} // namespace

TEST_P(Fills, FillFractionCutsTheImageFromItsOrigin) {
    Image& bar = *object("Canvas/Bar").getComponent<Image>();
    bar.fillOrigin = GetParam().origin;
    bar.fillAmount = GetParam().fill;
    drawFrame();
    const RecordingDevice::Draw* draw = device.drawOfColour(yellow);
    ASSERT_NE(draw, nullptr);
    EXPECT_THAT(draw->bounds(), SpansX(GetParam().left, GetParam().right));
    EXPECT_THAT(draw->uvBounds(), SpansX(GetParam().uLeft, GetParam().uRight));
    // The fill works horizontally, so the bar keeps its full height whatever the amount.
    EXPECT_EQ(draw->bounds().min.y, 20);
    EXPECT_EQ(draw->bounds().max.y, 60);
}

INSTANTIATE_TEST_SUITE_P(
    UiRenderer, Fills,
    testing::Values(FillCase{"QuarterFromTheLeft", Image::FillOrigin::Left, 0.25f, 860, 960, 0, 0.25f},
                    FillCase{"QuarterFromTheRight", Image::FillOrigin::Right, 0.25f, 1160, 1260, 0.75f, 1},
                    FillCase{"OverfullIsFull", Image::FillOrigin::Left, 1.5f, 860, 1260, 0, 1}),
    caseName);

TEST_F(UiTest, ATexturedFillCutsThePictureInsideItsAtlasPage) {
    engine::AtlasPage page{device, 0, 64, 64};
    engine::Texture picture{"bar"};
    // Lands at (2, 2) of the page, inside the page's margin.
    picture.place(page, *page.add(engine::Image{16, 8, std::vector<std::uint8_t>(16 * 8 * 4, 255)}));
    Image& bar = *object("Canvas/Bar").getComponent<Image>();
    bar.texture = &picture;
    bar.fillAmount = 0.5f;
    drawFrame();
    const RecordingDevice::Draw* draw = device.drawOfColour(yellow);
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->texture, page.deviceTexture());
    // On the device the page is as tall as the picture with its margins.
    const float high = static_cast<float>(page.height());
    EXPECT_EQ(high, 12);
    // The picture is 16x8 at (2, 2), and half of it is 8 pixels wide: u runs from 2/64 to (2 +
    // 8)/64. The height is uncut, so v runs from 2/12 to (2 + 8)/12. Taking half of the whole page
    // instead would show its neighbours' space.
    EXPECT_THAT(draw->uvBounds(), IsRect(Rect{{2 / 64.0f, 2 / high}, {10 / 64.0f, 10 / high}}));
    EXPECT_THAT(draw->bounds(), SpansX(860, 1060));
}

// An amount of 0 must give no draw at all, not one of zero width.
TEST_F(UiTest, AnEmptyFillDrawsNothing) {
    object("Canvas/Bar").getComponent<Image>()->fillAmount = 0;
    drawFrame();
    EXPECT_EQ(device.drawOfColour(yellow), nullptr);
}

TEST_F(UiTest, SliderShowsItsClampedValueThroughItsFillImage) {
    struct Step {
        float set;
        float value;
        float right; // device x of the fill's right edge; the bar spans 860..1260
    };
    engine::ui::Slider& progress = *object("Canvas/Progress").getComponent<engine::ui::Slider>();
    drawFrame();
    ASSERT_NE(device.drawOfColour(magenta), nullptr);
    EXPECT_THAT(device.drawOfColour(magenta)->bounds(), SpansX(860, 1060)) << "the designer's 5 of 0..10";
    // On a range of 0..10 over 400 pixels, 2.5 reaches 860 + 100 = 960. Setting 12 is clamped to
    // 10, which ends at 1260.
    for (const Step step : {Step{2.5f, 2.5f, 960}, Step{12, 10, 1260}}) {
        progress.setValue(step.set);
        EXPECT_EQ(progress.value(), step.value);
        drawFrame();
        ASSERT_NE(device.drawOfColour(magenta), nullptr);
        EXPECT_THAT(device.drawOfColour(magenta)->bounds(), SpansX(860, step.right)) << step.set;
    }
    // Below the range the value is clamped to 0, and the fill image then disappears from the
    // draws.
    progress.setValue(-3);
    EXPECT_EQ(progress.value(), 0);
    drawFrame();
    EXPECT_EQ(device.drawOfColour(magenta), nullptr);
}

TEST_F(UiTest, GroupOpacityMultipliesDownTheHierarchy) {
    object("Canvas/Panel").getComponent<engine::ui::CanvasGroup>()->alpha = 0.5f;
    // Inner sits below Panel, so its effective opacity is 0.5 * 0.5 = 0.25, while Panel's own
    // image stays at 0.5.
    object("Canvas/Panel/Inner").addComponent<engine::ui::CanvasGroup>().alpha = 0.5f;
    drawFrame();
    ASSERT_NE(device.drawOfColour(grey), nullptr);
    ASSERT_NE(device.drawOfColour(green), nullptr);
    EXPECT_FLOAT_EQ(device.drawOfColour(grey)->color().a, 0.5f);
    EXPECT_FLOAT_EQ(device.drawOfColour(green)->color().a, 0.25f);
    ASSERT_FALSE(device.textDraws().empty());
    EXPECT_FLOAT_EQ(device.textDraws().front()->color().a, 0.25f) << "the caption inside Inner";
    EXPECT_FLOAT_EQ(device.drawOfColour(blue)->color().a, 1.0f) << "outside the groups";
}

TEST_F(UiTest, LaterSiblingsAndChildrenAreDrawnOverEarlierOnes) {
    const auto& draws = drawFrame();
    const auto back = indexOf(draws, device.drawOfColour(red));
    const auto front = indexOf(draws, device.drawOfColour(blue));
    const auto panel = indexOf(draws, device.drawOfColour(grey));
    const auto inner = indexOf(draws, device.drawOfColour(green));
    const auto caption = indexOf(draws, device.textDraws().at(0));
    // Without this check a missing red draw would go unnoticed, because its index of -1 is less
    // than any real one.
    EXPECT_GE(back, 0);
    EXPECT_LT(back, front);
    EXPECT_LT(front, panel);
    EXPECT_LT(panel, inner);
    EXPECT_LT(inner, caption);
}

TEST_F(UiTest, AButtonLooksPressedWhileHeldOverItAndDimmedWhenItCannotTakeClicks) {
    // The held look is the button's own colour darkened, so finding this colour means that the
    // front button is drawn as pressed.
    const Vec3 pressed = blue * 0.78f;
    input.press(nextFrame(), {740, 360});
    drawFrame();
    EXPECT_NE(device.drawOfColour(pressed), nullptr);
    EXPECT_NE(device.drawOfColour(red), nullptr) << "the other button keeps its colour";
    // Front ends at x 790, so 1000 is off it while the pointer is still held down; the plain
    // colour must return before the release.
    input.moveTo(nextFrame(), {1000, 360});
    drawFrame();
    EXPECT_NE(device.drawOfColour(blue), nullptr) << "dragged off, it would not click";
    input.release(nextFrame());
    drawFrame();
    EXPECT_NE(device.drawOfColour(blue), nullptr);

    button("Canvas/Front").interactable = false;
    drawFrame();
    // A button that cannot be used shares the darkened colour with a held one; the halved alpha
    // tells them apart.
    ASSERT_NE(device.drawOfColour(pressed), nullptr);
    EXPECT_FLOAT_EQ(device.drawOfColour(pressed)->color().a, 0.5f);
}

TEST_F(UiTest, TransformScaleGrowsAnObjectAndItsChildrenFromThePivot) {
    // Front is 200x100 about (690, 360). Scaled by 1.1 from its centre, it reaches 110 and 55 to
    // either side: x 580..800, y 305..415.
    object("Canvas/Front").transform().setLocalScale({1.1f, 1.1f, 1});
    // The panel's pivot is its lower left corner at (20, 20).
    object("Canvas/Panel").transform().setLocalScale({2, 2, 1});
    drawFrame();
    EXPECT_THAT(device.drawOfColour(blue)->bounds(), IsRect(Rect{{580, 305}, {800, 415}}));
    EXPECT_THAT(device.drawOfColour(green)->bounds(), IsRect(Rect{{40, 320}, {600, 680}}));
    // The green draw spans y 320..680 downwards, with its middle at 500; counted upwards in a view
    // 720 high that is 220.
    EXPECT_EQ(ui.centreOf("Canvas/Panel/Inner"), (Vec2{320, 220}));
    // Undoing the scale about (20, 20) puts Inner at x 30..310, so x 500 hits it at its doubled
    // size but would miss it at its original one.
    gesture({{500, 300}});
    EXPECT_EQ(clicks["Canvas/Panel/Inner"], 1) << "clicks land where the grown button is drawn";
}

TEST_F(Letterboxed, TheCanvasScalesToTheGameViewAndInputFollows) {
    drawFrame();
    // Front spans 590..790 x 310..410 reference pixels: 295..395 x 155..205 of the view, y up.
    EXPECT_THAT(device.drawOfColour(blue)->bounds(), IsRect(Rect{{395, 205}, {495, 255}}));
    // The centre is relative to the game view, without the letterbox offset, and can go straight
    // to the pointer. The assertion also guards the dereference on the next line, as centreOf()
    // returns an optional.
    ASSERT_EQ(ui.centreOf("Canvas/Front"), (Vec2{345, 180}));
    gesture({*ui.centreOf("Canvas/Front")});
    EXPECT_EQ(clicks["Canvas/Front"], 1);
    EXPECT_EQ(clicks["Canvas/Back"], 0);
}

// UI drawers made on one runtime and let go in every order: the runtime's current UI drawer is the newest
// still alive, and the frames drawn in between draw only through live ones (the sanitizer run checks).
TEST_F(UiTest, TheCurrentUiDrawerIsTheNewestAliveWhateverOrderDrawersGoIn) {
    // These are the six possible orders in which three drawers can go.
    const std::vector<std::vector<int>> orders{{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                               {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(testing::PrintToString(order));
        // Declared before the drawers and so destroyed after them, which keeps each device alive
        // as long as the drawer that was given it.
        RecordingDevice devices[3];
        std::unique_ptr<engine::ui::UiRenderer> drawers[3];
        for (int i = 0; i < 3; ++i)
            drawers[i] = std::make_unique<engine::ui::UiRenderer>(runtime, devices[i]);
        EXPECT_EQ(engine::ui::UiRenderer::current(), drawers[2].get());
        for (const int going : order) {
            drawers[going].reset();
            // Walking up in creation order leaves the newest survivor, or the fixture's own drawer
            // when none is left. For {2, 0, 1} the expected drawers are 1, then 1 again, then
            // `ui`.
            engine::ui::UiRenderer* newest = &ui;
            for (auto& drawer : drawers)
                if (drawer)
                    newest = drawer.get();
            EXPECT_EQ(runtime.uiDrawer(), newest);
            device.draws.clear();
            run(1);
            EXPECT_FALSE(device.draws.empty()) << "the fixture's own drawer still draws";
        }
    }
}

namespace {
// The flag has to be set before the fixture's constructor receives the device, since that
// constructor already builds the renderer and loads the scene. A function allows this within the
// base class initialiser.
RecordingDevice blindDevice() {
    RecordingDevice device;
    device.blind = true;
    return device;
}
class ShowingNothing : public UiTest {
protected:
    ShowingNothing() : UiTest(blindDevice()) {}
};
} // namespace

// Layout, hit testing and the text listing must not depend on anything having been drawn. The
// button's centre is therefore asked for after a frame that recorded no draws, and the click there
// must still count.
TEST_F(ShowingNothing, DrawsAndRasterisesNothingYetClicksAndTextsAreAsOnAScreen) {
    EXPECT_TRUE(drawFrame().empty());
    EXPECT_TRUE(device.created.empty()) << "no text rasterised for a display nobody sees";
    EXPECT_FALSE(ui.visibleTexts().empty());
    gesture({*ui.centreOf("Canvas/Front")});
    EXPECT_EQ(clicks["Canvas/Front"], 1);
    EXPECT_TRUE(device.draws.empty());
}
