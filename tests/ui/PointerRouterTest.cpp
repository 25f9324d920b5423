/*
 * Drives canvas buttons with scripted pointer input and counts the clicks that reach their
 * listeners. One table varies the path from press to release, another changes the scene before or
 * during the press. Further tests cover when the pointer counts as over the UI, listeners added
 * inside a click, and delivery outside drawing. Input is scheduled by frame number and takes
 * effect as frames run, so each step has to be scheduled before the run that should see it.
 */
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"

#include <functional>

using engine::GameObject;
using engine::Vec2;
using engine::ui::CanvasGroup;

namespace {

// Back spans x 490..690 and Front 590..790 at y 310..410; Front, the later sibling, lies on top.
constexpr Vec2 overlap{640, 360};
// 540 is left of Front's edge at 590 and 740 is right of Back's edge at 690, so each of these two
// points lies on one button; 1000 is past both.
constexpr Vec2 backOnly{540, 360};
constexpr Vec2 frontOnly{740, 360};
constexpr Vec2 nowhere{1000, 360};

struct GestureCase {
    const char* name;
    // The press is at the first point and the release at the last; a single point stands for both
    // within one frame.
    std::vector<Vec2> path;
    int backClicks;
    int frontClicks;
};
// Makes GoogleTest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const GestureCase& testCase, std::ostream* out) { *out << testCase.name; }

class Gestures : public UiTest, public testing::WithParamInterface<GestureCase> {};

} // namespace

// Press and release have to meet the same button, but the way between them does not matter:
// leaving Front and coming back still clicks it once. In the overlap Back gets no click at all.
TEST_P(Gestures, ClickTheButtonUnderBothPressAndRelease) {
    gesture(GetParam().path);
    EXPECT_EQ(clicks["Canvas/Back"], GetParam().backClicks);
    EXPECT_EQ(clicks["Canvas/Front"], GetParam().frontClicks);
}

INSTANTIATE_TEST_SUITE_P(
    PointerRouter, Gestures,
    testing::Values(GestureCase{"TopmostOfOverlappingButtonsWins", {overlap, overlap}, 0, 1},
                    GestureCase{"UncoveredPartOfTheLowerButton", {backOnly, backOnly}, 1, 0},
                    GestureCase{"PressAndReleaseInOneFrame", {frontOnly}, 0, 1},
                    GestureCase{"PressOnOneReleaseOnTheOther", {backOnly, frontOnly}, 0, 0},
                    GestureCase{"PressOutsideReleaseOnAButton", {nowhere, frontOnly}, 0, 0},
                    GestureCase{"PressOnAButtonReleaseOutside", {frontOnly, nowhere}, 0, 0},
                    GestureCase{"DragOffAndBackBeforeRelease", {frontOnly, nowhere, frontOnly}, 0, 1}),
    caseName);

namespace {

// A change to the scene before the press, or between press and release, and whether Inner is then clicked.
struct RefusalCase {
    const char* name;
    std::function<void(GameObject& inner, GameObject& panel, GameObject& cover)> beforePress;
    std::function<void(GameObject& inner, GameObject& panel, GameObject& cover)> duringPress;
    int clicks;
};
void PrintTo(const RefusalCase& testCase, std::ostream* out) { *out << testCase.name; }

// Stands in for a hook with no change to make, because the test calls both hooks in each row and
// calling an empty std::function throws.
void nothing(GameObject&, GameObject&, GameObject&) {}

class Refusals : public UiTest, public testing::WithParamInterface<RefusalCase> {};

} // namespace

TEST_P(Refusals, OnlyAButtonThatCanTakeClicksIsClicked) {
    GameObject& inner = object("Canvas/Panel/Inner");
    GameObject& panel = object("Canvas/Panel");
    GameObject& cover = object("Canvas/Cover");
    // Taken before beforePress runs, so each row presses the same point even when the hook
    // switches Inner or its parent off.
    const Vec2 centre = *ui.centreOf("Canvas/Panel/Inner");
    EXPECT_EQ(centre, (Vec2{170, 120}));
    GetParam().beforePress(inner, panel, cover);
    // Both nextFrame() calls come before any frame runs, so the press falls in the first run(1)
    // below and the release in the second, with duringPress between them.
    input.press(nextFrame(), centre).release(nextFrame() + 1);
    run(1);
    GetParam().duringPress(inner, panel, cover);
    run(1);
    EXPECT_EQ(clicks["Canvas/Panel/Inner"], GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    PointerRouter, Refusals,
    testing::Values(
        RefusalCase{"AnInteractableButtonIsClicked", nothing, nothing, 1},
        RefusalCase{"GroupNotInteractable",
                    [](GameObject&, GameObject& panel, GameObject&) {
                        // The flag is on the parent's group, not on the button, and still has to
                        // stop the click on Inner.
                        panel.getComponent<CanvasGroup>()->interactable = false;
                    },
                    nothing, 0},
        RefusalCase{"ButtonNotInteractable",
                    [](GameObject& inner, GameObject&, GameObject&) {
                        inner.getComponent<engine::ui::Button>()->interactable = false;
                    },
                    nothing, 0},
        RefusalCase{"ButtonObjectSwitchedOff",
                    [](GameObject& inner, GameObject&, GameObject&) { inner.setActive(false); }, nothing, 0},
        RefusalCase{"ParentSwitchedOff",
                    [](GameObject&, GameObject& panel, GameObject&) { panel.setActive(false); }, nothing, 0},
        RefusalCase{"SwitchedOffAndOnDuringThePress", nothing,
                    [](GameObject& inner, GameObject&, GameObject&) {
                        // Inner ends up just as it was at the press, so looking at its state on
                        // release would not be enough: switching it off has to drop the press for
                        // good.
                        inner.setActive(false);
                        inner.setActive(true);
                    },
                    0},
        RefusalCase{"GroupMadeNotInteractableDuringThePress", nothing,
                    [](GameObject&, GameObject& panel, GameObject&) {
                        panel.getComponent<CanvasGroup>()->interactable = false;
                    },
                    0},
        RefusalCase{"CoverOnTopCatchesThePointer",
                    [](GameObject&, GameObject&, GameObject& cover) { cover.setActive(true); }, nothing, 0},
        RefusalCase{"CoverThatBlocksNoRaycastsLetsItThrough",
                    [](GameObject&, GameObject&, GameObject& cover) {
                        // Switched on as in the row above, where it takes the click; without this
                        // the row would pass whatever blocksRaycasts did.
                        cover.setActive(true);
                        cover.getComponent<CanvasGroup>()->blocksRaycasts = false;
                    },
                    nothing, 1}),
    caseName);

// The pointer only moves here and is never pressed, so hovering alone decides the answer. The
// method on the fixture's `ui` and the free function have to agree at each point.
TEST_F(UiTest, PointerOverUiSeesOnlyWhatCatchesThePointer) {
    struct Probe {
        Vec2 at;
        bool over;
    };
    // Inner's caption and the score label catch nothing themselves; the panel's margin does.
    for (const Probe probe : {Probe{frontOnly, true}, Probe{nowhere, false}, Probe{{170, 120}, true},
                              Probe{{25, 25}, true}, Probe{{640, 690}, false}}) {
        input.moveTo(nextFrame(), probe.at);
        run(1);
        EXPECT_EQ(ui.pointerOverUi(), probe.over) << probe.at.x << ", " << probe.at.y;
        EXPECT_EQ(engine::ui::pointerOverUi(), probe.over);
    }
    // The same point over Inner counted as UI in the loop, so the flag on Panel's group has to
    // cover the button inside it as well.
    object("Canvas/Panel").getComponent<CanvasGroup>()->blocksRaycasts = false;
    input.moveTo(nextFrame(), {170, 120});
    run(1);
    EXPECT_FALSE(ui.pointerOverUi());
}

TEST_F(UiTest, AClickListenerAddedDuringAClickHearsTheNextOne) {
    engine::ui::Button& front = button("Canvas/Front");
    int late = 0;
    // Each click adds one more counting listener. The first click adds one that stays silent; the
    // second runs that one and adds another, so `late` ends at 1, not 2.
    front.onClick.connectUnowned([&] { front.onClick.connectUnowned([&] { ++late; }); });
    gesture({frontOnly});
    EXPECT_EQ(late, 0);
    gesture({frontOnly});
    EXPECT_EQ(late, 1);
    EXPECT_EQ(clicks["Canvas/Front"], 2);
}

namespace {
// Notes whether a frame is being drawn.
class DrawWatcher : public engine::FrameDrawer {
public:
    explicit DrawWatcher(engine::Runtime& runtime) : FrameDrawer(runtime) {}
    void draw() override { drawn = true; }
    bool drawn = false;
};
} // namespace

// Uses the runtime alone, with a watcher as its frame drawer, to show that clicks do not depend on
// the UI being drawn.
TEST_F(RuntimeTest, ClicksReachTheirListenersWithoutADrawerAndNeverWhileAFrameIsDrawn) {
    engine::ScriptedInput input;
    runtime.setInputSource(&input);
    runtime.loadSceneNow("Panels");
    DrawWatcher watcher{runtime};
    int clicks = 0;
    runtime.find("Canvas/Front")->getComponent<engine::ui::Button>()->onClick.connectUnowned([&] {
        EXPECT_FALSE(watcher.drawn) << "a listener ran while the frame was drawn";
        ++clicks;
    });
    // The coming frame takes the press and the one after it the release, which is why the loop
    // below runs two frames.
    const std::uint64_t next = runtime.clock().frameCount() + 1;
    input.press(next, frontOnly).release(next + 1);
    for (int i = 0; i < 2; ++i) {
        // Reset before each frame; otherwise the flag left by the first frame's drawing would make
        // the listener's check fail in the second.
        watcher.drawn = false;
        run(1);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(engine::ui::pointerOverUi()) << "the pointer is over the button, drawn or not";
    // The frame count has moved on since `next` was computed, so the coming frame's number is
    // worked out afresh.
    input.moveTo(runtime.clock().frameCount() + 1, nowhere);
    run(1);
    EXPECT_FALSE(engine::ui::pointerOverUi());
}
