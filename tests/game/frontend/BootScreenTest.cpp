/*
 * Drives the boot scene frame by frame and checks what it shows until the menu replaces it: the
 * pace and colour of the progress bar, the dots of the loading label, and a start without the
 * settings asset. A `BarWatcher` samples the slider as frames are drawn while `framesUntilMenu`
 * advances time in equal steps, so the samples can be matched against the frame count. The last
 * test builds its own stage, store and runtime, because it needs an asset folder that lacks one
 * entry.
 */
#include "GameFixture.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameSounds.h"
#include "game/frontend/LoadingText.h"

#include <algorithm>
#include <vector>

namespace {

// Writes down, as each frame is drawn, how full the boot screen's bar looks.
class BarWatcher : public engine::FrameDrawer {
public:
    explicit BarWatcher(engine::Runtime& runtime) : FrameDrawer(runtime), runtime(runtime) {}
    void draw() override {
        // Once the boot scene is gone there is no bar to find and nothing is recorded, so the
        // samples cover boot frames alone.
        if (const auto* bar = runtime.find("Canvas/BootScreen/ProgressBar"))
            shown.push_back(bar->getComponent<engine::ui::Slider>()->normalizedValue());
    }
    engine::Runtime& runtime;
    std::vector<float> shown;
};

class BootScreen : public GameTest {
protected:
    // Runs frames of `delta` until the menu is up; the frames drawn on the boot screen.
    int framesUntilMenu(double delta) {
        runtime.loadSceneNow("Boot");
        // The slowest case takes 433 frames, one to start and 432 for 3 s at 144 a second. The
        // limit of 2000 merely stops a boot screen that is stuck, which -1 then reports.
        for (int frame = 1; frame <= 2000; ++frame) {
            runtime.frame(delta);
            if (runtime.activeSceneName() != "Boot")
                return frame;
        }
        return -1;
    }
};

} // namespace

TEST_F(BootScreen, TheBarFillsForThreeSecondsAfterTheFirstFrameWhateverTheFrameDelta) {
    for (const double delta : {1.0 / 144, 1.0 / 60, 1.0 / 30, 0.1, 0.25, 0.7}) {
        SCOPED_TRACE(delta);
        // A fresh watcher for each delta keeps the samples of one case out of the next.
        BarWatcher watcher{runtime};
        const int frames = framesUntilMenu(delta);
        EXPECT_EQ(runtime.activeSceneName(), "Menu");
        // The first frame only starts the fill; the frames after it count down the three seconds (a frame
        // the clock cuts to a third of a second counts for that).
        const double counted = std::min(delta, 1.0 / 3);
        // Time moves in whole frames, so the fill may overrun by up to one of them. At 0.25 s
        // twelve frames make exactly 3 s; at 0.7 s, cut to a third, nine do. The 1e-4 absorbs
        // rounding in the sum.
        EXPECT_NEAR((frames - 1) * counted, 3.0, counted + 1e-4) << frames << " frames";
        EXPECT_GE((frames - 1) * counted, 3.0 - 1e-4);
        // One sample per frame, the last included: the frame that ends with the menu active must
        // still have drawn the boot screen.
        ASSERT_EQ(watcher.shown.size(), static_cast<std::size_t>(frames));
        EXPECT_EQ(watcher.shown[0], 0.0f) << "the bar moves from the second frame on";
        // One counted frame fills its share of the three seconds: 0.1 s gives about 0.033.
        EXPECT_NEAR(watcher.shown[1], counted / 3, 1e-5);
        EXPECT_EQ(watcher.shown.back(), 1.0f) << "the last frame of the boot screen shows the bar full";
        for (std::size_t i = 1; i < watcher.shown.size(); ++i)
            EXPECT_GE(watcher.shown[i], watcher.shown[i - 1]);
    }
}

TEST_F(BootScreen, TheLoadingLabelCountsItsDotsAndStartsOver) {
    struct Case {
        int totalDots;
        std::vector<std::string> shown;
    };
    // Three dots make four states, so the fifth sample is bare again. With no dots there is one
    // state and the label never changes.
    const std::vector<Case> cases{
        {3, {"Loading", "Loading.", "Loading..", "Loading...", "Loading", "Loading."}},
        {0, {"Loading", "Loading", "Loading", "Loading"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalDots);
        runtime.loadSceneNow("Boot");
        engine::GameObject* label = runtime.find("Canvas/LoadingLabel");
        // Both values are set before the first frame runs, so the label counts with them from its
        // first step.
        label->getComponent<LoadingText>()->totalDots = c.totalDots;
        label->getComponent<LoadingText>()->DotUpdateTime = 0.4f;
        // Sampled halfway between two steps, 0.2 s, 0.6 s, 1.0 s ... after the first frame.
        run(1 + 12);
        for (const std::string& expected : c.shown) {
            EXPECT_EQ(label->getComponent<engine::ui::Text>()->text, expected);
            // 24 frames are 0.4 s, one whole step, so every sample stays in the middle of its step
            // and small timing errors cannot tip it into the next.
            run(24);
        }
    }
}

TEST_F(BootScreen, TheBarFillsInTheSettingsAssetsColour) {
    runtime.loadSceneNow("Boot");
    run(1);
    const auto* fill =
        runtime.find("Canvas/BootScreen/ProgressBar/ProgressFill")->getComponent<engine::ui::Image>();
    // Compared exactly, so a change of the colour in the settings asset has to be made here too.
    EXPECT_EQ(fill->color, (engine::Color{0.96f, 0.72f, 0.23f, 1}));
}

TEST(BootScreenWithoutSettings, SaysSoAndStillOpensTheMenu) {
    // The real assets, less the settings asset.
    const std::filesystem::path folder = testFolder();
    const std::filesystem::path assets = folder / "assets";
    std::filesystem::create_directories(assets);
    for (const auto& entry : std::filesystem::directory_iterator{LONGDRAW_ASSETS})
        if (entry.path().filename() != "Setting")
            std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename());
    // The stage and the store are declared before the runtime that works with them, so they are
    // destroyed after it.
    engine::Stage stage{{.mode = engine::DisplayMode::None}, assets / "art", false};
    engine::SettingsStore settings{folder / "prefs"};
    engine::Runtime runtime{engine::Resources{assets}, settings};
    const auto drawers = stage.show(runtime);
    // Sounds and component types are registered before a scene is loaded, so that its objects can
    // find them.
    addGameSounds(stage.sounds());
    addGameMusic(stage.sounds());
    registerGameComponents(runtime.components());

    // Capturing starts before the load, so a message logged while the scene opens is caught as
    // well.
    engine::LogCapture log;
    runtime.loadSceneNow("Boot");
    // The first frame starts the fill and 180 more make three seconds; 185 leaves four to spare.
    for (int frame = 0; frame < 185; ++frame)
        runtime.frame(1.0 / 60);
    EXPECT_TRUE(log.contains("No GameSetting asset")) << log.text();
    EXPECT_EQ(runtime.activeSceneName(), "Menu");
}
