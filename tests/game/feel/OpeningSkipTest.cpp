#include "duel/DuelFixture.h"
#include "engine/render/sdl/SdlInput.h"
#include "game/match/MatchState.h"

#include <vector>

namespace {

struct Settled {
    engine::Vec3 camera;
    engine::Vec3 current;
    bool started;
    bool moveDone;
    int shots;
};

} // namespace

class OpeningSkip : public DuelTest {
protected:
    Settled settled() {
        return {object("Main Camera").transform().position(), camera().cameraCurrentPos,
                match::state(runtime).gameIsStarted, camera().startMoveIsDoneFlag,
                match::state(runtime).playerArrowShot};
    }

    void tapAt(double seconds) {
        ASSERT_TRUE(runUntil([&] { return runtime.clock().timeSinceLevelLoad() >= seconds; }, 1200));
        ASSERT_FALSE(match::state(runtime).gameIsStarted);
        const std::uint64_t next = runtime.clock().frameCount() + 1;
        pointer.press(next, {640, 360}).release(next + 2);
        run(3);
    }
};

TEST_F(OpeningSkip, ATapAnywhereInTheOpeningEndsItAsIfItHadRunOut) {
    loadDuel();
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).gameIsStarted; }, 1200));
    const Settled ranOut = settled();

    // In the first pause, on the way out, over the enemy, and on the way back.
    for (const double moment : {0.2, 2.0, 4.2, 6.0}) {
        SCOPED_TRACE(moment);
        loadDuel();
        tapAt(moment);
        run(2);
        const Settled skipped = settled();
        EXPECT_TRUE(skipped.started);
        EXPECT_TRUE(skipped.moveDone);
        EXPECT_EQ(skipped.camera, ranOut.camera);
        EXPECT_EQ(skipped.current, ranOut.current);
        EXPECT_EQ(skipped.shots, 0) << "the tap that skips throws nothing";
        EXPECT_LT(runtime.clock().timeSinceLevelLoad(), moment + 0.2);

        // The match goes on from there as after a full opening: the player's first throw flies.
        run(60);
        pullAndRelease({-2.5f, -2.5f});
        EXPECT_EQ(match::state(runtime).playerArrowShot, 1);
    }
}

namespace {

// One edge of the mouse button, in the frame counted from the first tap's press.
struct Edge {
    int frame;
    bool down;
    // Made before the new duel had loaded, and read by the game only after it had (SDL's queue holds the
    // events of a slow frame).
    bool madeDuringTheLoad = false;
    // Held back to the first frame of the new duel, however long the old one takes to go.
    bool inTheNewDuel = false;
};

struct RestartCase {
    const char* name;
    // The panel to bring up over a running duel, and its button that plays the duel again.
    bool pausePanel;
    const char* button;
    std::vector<Edge> taps;
};

const RestartCase restartCases[] = {
    {"Retry let go in the new duel",
     false,
     "Canvas/ResultPanel/Card/RetryButton",
     {{0, true}, {5, false}, {8, true}, {9, false, false, true}}},
    {"Restart with both taps in one frame",
     true,
     "Canvas/PausePanel/Card/RestartButton",
     {{0, true}, {5, false}, {5, true}, {8, false}}},
    {"Restart tapped again during the load",
     true,
     "Canvas/PausePanel/Card/RestartButton",
     {{0, true}, {5, false}, {6, true, true}, {9, false}}},
};

} // namespace

// The taps through the window's own reading of SDL's mouse events.
class DoubleTapOnRestart : public OpeningSkip, public testing::WithParamInterface<RestartCase> {
protected:
    SDL_Event button(bool down, engine::Vec2 at, Uint32 made) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.timestamp = made;
        event.button.button = SDL_BUTTON_LEFT;
        // Window points from the top left; the game view's pixels are from the bottom left.
        event.button.x = static_cast<int>(at.x);
        event.button.y = static_cast<int>(runtime.screenSize().y - at.y);
        return event;
    }

    engine::SdlInput hand;
};

// A quick second tap on the button that plays again belongs to the duel it was made in: the new duel's
// opening runs.
TEST_P(DoubleTapOnRestart, TheSecondTapDoesNotSkipTheNewDuelsOpening) {
    startDuel();
    if (GetParam().pausePanel) {
        click("Canvas/PauseButton");
    } else {
        match::state(runtime).isEnemyDead = true;
        ASSERT_TRUE(runUntil([this] { return object("Canvas/ResultPanel").activeSelf(); }, 300));
    }
    run(30);
    const auto centre = drawers->ui.centreOf(GetParam().button);
    ASSERT_TRUE(centre);
    runtime.setInputSource(&hand);
    const Uint32 beforeTheLoad = SDL_GetTicks() - 1;
    std::vector<Edge> left = GetParam().taps;
    bool reloaded = false;
    for (int frame = 0; frame < 60 && !left.empty(); ++frame) {
        while (!left.empty() && left.front().frame <= frame && (reloaded || !left.front().inTheNewDuel)) {
            const Edge edge = left.front();
            hand.handle(button(edge.down, *centre, edge.madeDuringTheLoad ? beforeTheLoad : SDL_GetTicks()));
            left.erase(left.begin());
        }
        const double before = runtime.clock().timeSinceLevelLoad();
        run(1);
        reloaded = reloaded || runtime.clock().timeSinceLevelLoad() < before;
    }
    ASSERT_TRUE(left.empty());
    ASSERT_TRUE(reloaded || runUntil([this] { return runtime.clock().timeSinceLevelLoad() < 0.5; }, 120))
        << "the duel never started again";
    ASSERT_TRUE(runUntil([this] { return runtime.clock().timeSinceLevelLoad() >= 1; }, 120));
    EXPECT_FALSE(match::state(runtime).gameIsStarted) << "the opening was skipped";
    EXPECT_FALSE(camera().startMoveIsDoneFlag);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DoubleTapOnRestart, testing::ValuesIn(restartCases), [](const auto& param) {
    std::string name = param.param.name;
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
});
