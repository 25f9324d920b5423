/*
 * Plays the menu, the settings panel, the quit question and the pause panel with keys and pointer
 * presses, and reads the outcome from the laid-out buttons, the drawn texts, the settings store
 * and a recording audio backend. Input is stamped with a coming frame number and takes effect when
 * run() reaches that frame, so stamping goes before running. The helpers lay the interface out or
 * read the drawn texts afresh at each call, so they report the frame just run.
 */
#include "FrontendFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiLayout.h"
#include "game/frontend/ModalPanel.h"
#include "game/frontend/PlayerSettings.h"
#include "game/match/GameController.h"
#include "game/match/MatchState.h"
#include "game/match/PauseManager.h"

#include <map>
#include <string>
#include <vector>

using engine::Key;

namespace {

// What reached the mixer: each voice's volume and the master volume.
class MixerProbe : public engine::AudioBackend {
public:
    // Started voices are entered and stopped ones erased, so the map doubles as the list of voices
    // playing. A setVolume on a stopped voice would enter it again.
    void play(engine::VoiceId voice, const engine::AudioClip&, float volume, bool) override {
        volumes[voice] = volume;
    }
    void stop(engine::VoiceId voice) override { volumes.erase(voice); }
    bool isPlaying(engine::VoiceId voice) const override { return volumes.contains(voice); }
    void setVolume(engine::VoiceId voice, float volume) override { volumes[voice] = volume; }
    void setMasterVolume(float volume) override { master = volume; }
    std::map<engine::VoiceId, float> volumes;
    float master = 1;
};

class SettingsAndQuit : public FrontendTest {
protected:
    // The key is stamped for the frame after the current one, and the single frame run here is
    // that frame, so the key has been handled on return.
    void press(Key key) {
        pointer.pressKey(runtime.clock().frameCount() + 1, key);
        run(1);
    }
    void escape() {
        pointer.pressEscape(runtime.clock().frameCount() + 1);
        run(1);
    }
    // The walkable buttons by object name, in the keys' order.
    std::vector<std::string> walkOrder() {
        std::vector<std::string> names;
        // A named layout lives until the function returns, so the element pointers taken from it
        // hold through the loop.
        const engine::ui::UiLayout layout = engine::ui::UiLayout::of(runtime);
        for (const engine::ui::UiElement* element : engine::ui::FocusNavigator::walkable(layout))
            names.push_back(element->object->name);
        return names;
    }
    // Empty when no walkable button has the focus, even if one out of the keys' reach does. The
    // Button is used unchecked, so walkable elements must have one.
    std::string focused() {
        const engine::ui::UiLayout layout = engine::ui::UiLayout::of(runtime);
        for (const engine::ui::UiElement* element : engine::ui::FocusNavigator::walkable(layout))
            if (element->object->getComponent<engine::ui::Button>()->hasFocus())
                return element->object->name;
        return "";
    }
    bool shows(const std::string& text) const {
        for (const auto& [object, shown] : drawers->ui.visibleTexts())
            if (shown == text)
                return true;
        return false;
    }
    bool open(const char* panel) { return ModalPanel::named(panel)->isOpen(); }
};

} // namespace

TEST_F(SettingsAndQuit, TheMenuIsWalkedInReadingOrderWithARingThatThePointerPutsAway) {
    runtime.loadSceneNow("Menu");
    run(2);
    const std::vector<std::string> cards{"EasyLevel",   "NormalLevel",   "HardLevel", "DeadeyeLevel",
                                         "ComputerBTN", "TwoPlayersBTN", "OnlineBTN", "HuntingBTN"};
    std::vector<std::string> order{"AchievementsBTN", "SettingsButton", "QuitButton", "DailyBTN"};
    order.insert(order.end(), cards.begin(), cards.end());
    EXPECT_EQ(walkOrder(), order) << "the corner panel is not walked while it fades in";
    run(40);
    order.insert(order.begin(), {"RateButton", "ShareButton", "PolicyButton"});
    EXPECT_EQ(walkOrder(), order);
    EXPECT_EQ(focused(), "") << "no ring before a key is used";
    press(Key::Next);
    EXPECT_EQ(focused(), "RateButton") << "the first key only shows the ring";
    // Odd steps use Next and even ones Right, so both are shown to move one forward. Fourteen
    // presses take the ring from the first of 15 names to the last, where Down then wraps.
    for (std::size_t i = 1; i < order.size(); ++i) {
        press(i % 2 ? Key::Next : Key::Right);
        EXPECT_EQ(focused(), order[i]);
    }
    press(Key::Down);
    EXPECT_EQ(focused(), "RateButton") << "the walk wraps around";
    press(Key::Previous);
    EXPECT_EQ(focused(), "HuntingBTN");
    press(Key::Up);
    EXPECT_EQ(focused(), "OnlineBTN");

    pointer.press(runtime.clock().frameCount() + 1, {5, 5}).release(runtime.clock().frameCount() + 2);
    run(2);
    EXPECT_EQ(focused(), "") << "the pointer puts the ring away";

    // Next brings the ring back on RateButton, the first, and Previous wraps from there to
    // HuntingBTN, the last. Had the ring returned to OnlineBTN, where it was put away, Previous
    // would have landed on TwoPlayersBTN.
    press(Key::Next);
    press(Key::Previous);
    press(Key::Submit);
    EXPECT_EQ(settings.getInt("GAMEMODE"), 2) << "Enter clicks the focused button: the bird hunt";
}

TEST_F(SettingsAndQuit, EscapeOnTheMenuAsksBeforeQuittingAndNoKeepsTheGame) {
    runtime.loadSceneNow("Menu");
    run(2);
    escape();
    EXPECT_TRUE(shows("Quit the game?"));
    EXPECT_EQ(walkOrder(), (std::vector<std::string>{"QuitYes", "QuitNo"}))
        << "the menu beneath is out of reach";
    escape();
    EXPECT_FALSE(shows("Quit the game?")) << "Escape again answers No";
    EXPECT_FALSE(runtime.quitRequested());

    click("Canvas/QuitButton");
    ASSERT_TRUE(shows("Quit the game?"));
    // After a click there is no ring yet: the first Right shows it on QuitYes and the second moves
    // it to QuitNo.
    press(Key::Right);
    press(Key::Right);
    EXPECT_EQ(focused(), "QuitNo");
    press(Key::Submit);
    EXPECT_FALSE(shows("Quit the game?"));
    EXPECT_FALSE(runtime.quitRequested());

    // With the ring out, the question takes it on its first answer: Escape and Enter quit.
    escape();
    run(1);
    EXPECT_EQ(focused(), "QuitYes");
    press(Key::Submit);
    EXPECT_TRUE(runtime.quitRequested()) << "Yes ends the game";
}

TEST_F(SettingsAndQuit, VolumesReachTheMixerAtOnceAndAreKeptForTheNextRun) {
    auto probe = std::make_unique<MixerProbe>();
    MixerProbe* mixer = probe.get();
    // The probe goes in before the scene loads, so the tune's play() reaches it. Ownership moves
    // to the runtime here, and the raw pointer kept above is for reading while the backend stays
    // installed.
    runtime.sound().install(std::move(probe));
    runtime.loadSceneNow("Menu");
    run(2);
    // The menu's tune, the one voice playing, at its source's 0.3.
    ASSERT_EQ(mixer->volumes.size(), 1u);
    const engine::VoiceId voice = mixer->volumes.begin()->first;
    ASSERT_FLOAT_EQ(mixer->volumes[voice], 0.3f);

    click("Canvas/SettingsButton");
    ASSERT_TRUE(open("SettingsPanel"));
    press(Key::Next);
    EXPECT_EQ(focused(), "SettingsMusic");
    // Next has only shown the ring on the music slider. Each Left takes off 10, so 100 becomes 70
    // and the tune sounds at 0.3 * 0.7 = 0.21.
    for (int i = 0; i < 3; ++i)
        press(Key::Left);
    EXPECT_EQ(settings.getInt(musicVolumeKey), 70);
    EXPECT_FLOAT_EQ(mixer->volumes[voice], 0.3f * 0.7f) << "the playing tune follows the slider at once";
    EXPECT_FLOAT_EQ(runtime.sound().kindVolume(engine::SoundKind::Effects), 1)
        << "effects are another slider";

    // Dragged with the pointer: a press a quarter along the effects bar, then right to its end.
    const engine::ui::Rect bar =
        engine::ui::UiLayout::of(runtime).find(*runtime.find("SettingsEffects"))->rect();
    // One base frame number serves the whole drag: the press is run and checked alone, then the
    // move and the release follow on the next two frames.
    const std::uint64_t next = runtime.clock().frameCount() + 1;
    pointer.press(next, {bar.min.x + bar.size().x * 0.25f, bar.centre().y});
    run(1);
    EXPECT_EQ(settings.getInt(effectsVolumeKey), 25);
    // The pointer goes 40 past the bar's right end before the release, so the value must stop at
    // 100.
    pointer.moveTo(next + 1, {bar.max.x + 40, bar.centre().y}).release(next + 2);
    run(2);
    EXPECT_EQ(settings.getInt(effectsVolumeKey), 100);

    click("SettingsMute");
    EXPECT_EQ(mixer->master, 0);
    EXPECT_EQ(settings.getInt(soundMutedKey), 1);
    click("SettingsFullscreen");
    EXPECT_EQ(settings.getInt(fullscreenKey), 1);
    EXPECT_TRUE(shows("Fullscreen: on"));
    escape();
    EXPECT_FALSE(open("SettingsPanel"));
    EXPECT_FALSE(open("QuitDialog")) << "Escape closed the settings and asked nothing";
    settings.save();

    // The next run starts with them.
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // Rebuilds this test's own folder, named suite, dot, test name. It must be the folder the
    // fixture's settings were saved to above, or the new store would not find them.
    engine::SettingsStore again{processFolder() /
                                (std::string{test->test_suite_name()} + "." + test->name())};
    engine::Runtime nextRun{engine::Resources{LONGDRAW_ASSETS}, again};
    auto nextProbe = std::make_unique<MixerProbe>();
    MixerProbe* nextMixer = nextProbe.get();
    nextRun.sound().install(std::move(nextProbe));
    // No scene is loaded in this runtime: the stored values reach the mixer through this call, so
    // the probe has to be installed before it.
    applySoundSettings(nextRun);
    EXPECT_FLOAT_EQ(nextRun.sound().kindVolume(engine::SoundKind::Music), 0.7f);
    EXPECT_TRUE(nextRun.sound().muted());
    EXPECT_EQ(nextMixer->master, 0);
}

TEST_F(SettingsAndQuit, ThePausePanelOpensTheSettingsAndEscapeClosesThemBeforeResuming) {
    settings.setInt("GAMEMODE", 1);
    runtime.loadSceneNow("Game");
    // Gives the duel's opening up to 1200 frames, 20 s at 60 frames a second, and stops as soon as
    // the match starts. The assertion after it catches a timeout.
    for (int i = 0; i < 1200 && !match::state(runtime).gameIsStarted; ++i)
        run(1);
    ASSERT_TRUE(match::state(runtime).gameIsStarted);
    escape();
    run(60);
    ASSERT_TRUE(match::state(runtime).isGamePaused);
    EXPECT_EQ(walkOrder(), (std::vector<std::string>{"ResumeButton", "RestartButton", "MenuButton",
                                                     "PauseSettingsButton"}))
        << "the pause button itself is left to Escape";
    // The first Previous shows the ring on ResumeButton and the second wraps backwards to the last
    // of the four.
    press(Key::Previous);
    press(Key::Previous);
    EXPECT_EQ(focused(), "PauseSettingsButton");
    press(Key::Submit);
    ASSERT_TRUE(open("SettingsPanel"));
    run(1);
    EXPECT_EQ(focused(), "SettingsMusic") << "the ring moves into the panel that opened over it";
    escape();
    EXPECT_FALSE(open("SettingsPanel"));
    EXPECT_TRUE(match::state(runtime).isGamePaused) << "that Escape only closed the settings";
    escape();
    EXPECT_FALSE(match::state(runtime).isGamePaused);
}

// Each slider's thumb stands on its bar at the value, from the kept value on and as keys move it.
TEST_F(SettingsAndQuit, ASlidersThumbStandsOnItsBarAtItsValue) {
    settings.setInt("MusicVolume", 40);
    runtime.loadSceneNow("Menu");
    run(2);
    click("Canvas/SettingsButton");
    run(30);
    // Expects the thumb's centre within 1 of the point at `fraction` of the bar: on a bar from 400
    // to 600, 0.4 gives 480. A failed ASSERT_NE leaves the lambda but not the test, so later
    // checks still run.
    const auto expectThumbAt = [this](const char* slider, const char* thumb, float fraction) {
        const engine::ui::UiLayout layout = engine::ui::UiLayout::of(runtime);
        const engine::ui::UiElement* knob = layout.find(*runtime.find(thumb));
        ASSERT_NE(knob, nullptr) << thumb << " is not shown";
        const engine::ui::Rect bar = layout.find(*runtime.find(slider))->rect();
        EXPECT_NEAR(knob->rect().centre().x, bar.min.x + fraction * bar.size().x, 1) << thumb;
        EXPECT_NEAR(knob->rect().centre().y, bar.centre().y, 1) << thumb;
    };
    expectThumbAt("SettingsMusic", "SettingsMusicThumb", 0.4f);
    expectThumbAt("SettingsEffects", "SettingsEffectsThumb", 1);
    // Next shows the ring on the music slider without changing it, then two steps of 10 bring 40
    // to 20.
    press(Key::Next);
    for (int i = 0; i < 2; ++i)
        press(Key::Left);
    EXPECT_EQ(settings.getInt("MusicVolume"), 20);
    expectThumbAt("SettingsMusic", "SettingsMusicThumb", 0.2f);
}
