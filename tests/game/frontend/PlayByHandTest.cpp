#include "DuelAim.h"
#include "FrontendFixture.h"
#include "HuntAim.h"
#include "engine/render/Camera.h"
#include "engine/render/sdl/SdlInput.h"
#include "engine/ui/Button.h"
#include "game/match/GameController.h"
#include "game/match/MatchState.h"
#include "game/projectiles/MainLauncherController.h"
#include "game/shooters/KeyboardAim.h"
#include "game/shooters/PlayerController.h"

#include <SDL.h>
#include <cmath>
#include <memory>
#include <optional>
#include <random>

using engine::Key;

namespace {

// A player's hands through SDL's own input path, as a window reads them: key events put in SDL's queue, or
// a virtual game controller that SDL drives and reports, both read by the SdlInput a window uses. One tap
// is a press in one frame and a release in the next.
class SdlHand : public engine::InputSource {
public:
    enum class Device { Keyboard, Controller };

    explicit SdlHand(Device used) : device(used) {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
            ADD_FAILURE() << SDL_GetError();
    }
    ~SdlHand() override {
        unplug();
        input.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }

    // Plugs a controller in, as a player does while the game runs.
    void plug() {
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        description.naxes = SDL_CONTROLLER_AXIS_MAX;
        description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        description.name = "Test pad";
        padIndex = SDL_JoystickAttachVirtualEx(&description);
        ASSERT_GE(padIndex, 0);
        pad = SDL_JoystickOpen(padIndex);
        ASSERT_NE(pad, nullptr);
    }
    void unplug() {
        if (!pad)
            return;
        SDL_JoystickClose(pad);
        SDL_JoystickDetachVirtual(padIndex);
        pad = nullptr;
    }
    std::size_t controllersSeen() const { return input->controllers(); }

    // The key goes down in the next frame and up in the one after.
    void tap(Key key) { taps.push_back(key); }
    // The controller's left stick, -1..1 with y up, and its right trigger, 0..1, from the next frame on.
    void tilt(engine::Vec2 stick) {
        setAxis(SDL_CONTROLLER_AXIS_LEFTX, stick.x);
        setAxis(SDL_CONTROLLER_AXIS_LEFTY, -stick.y);
    }
    void pull(float trigger) { setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, trigger); }

    void poll(engine::InputState& state) override {
        for (Key key : down)
            send(key, false);
        down = std::exchange(taps, {});
        for (Key key : down)
            send(key, true);
        SDL_Event event;
        while (SDL_PollEvent(&event))
            input->handle(event);
        input->poll(state);
    }

private:
    void setAxis(SDL_GameControllerAxis axis, float value) {
        SDL_JoystickSetVirtualAxis(
            pad, axis, static_cast<Sint16>(std::clamp(value, -1.0f, 1.0f) * SDL_JOYSTICK_AXIS_MAX));
    }

    void send(Key key, bool pressed) {
        if (device == Device::Controller) {
            static constexpr SDL_GameControllerButton buttons[] = {
                SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A};
            // A controller walks forward with the D-pad; Tab is the keyboard's.
            const Key on = key == Key::Next ? Key::Down : key == Key::Previous ? Key::Up : key;
            SDL_JoystickSetVirtualButton(pad, buttons[static_cast<int>(on)], pressed ? 1 : 0);
            return;
        }
        static constexpr SDL_Keycode keys[] = {SDLK_UP,     SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT,
                                               SDLK_RETURN, SDLK_TAB,  SDLK_TAB};
        SDL_Event event{};
        event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = keys[static_cast<int>(key)];
        event.key.keysym.mod = key == Key::Previous ? KMOD_LSHIFT : KMOD_NONE;
        SDL_PushEvent(&event);
    }

    Device device;
    std::unique_ptr<engine::SdlInput> input = std::make_unique<engine::SdlInput>();
    SDL_Joystick* pad = nullptr;
    int padIndex = -1;
    std::vector<Key> taps;
    std::vector<Key> down;
};

// Plays as a person with only keys or only a controller: walks the menu to a mode, aims each throw by
// tapping the angle and power to what the bot's aim would drag, throws, and walks the result panel back to
// the menu.
class PlayByHand : public FrontendTest, public testing::WithParamInterface<SdlHand::Device> {
protected:
    PlayByHand() : hand(GetParam()) { runtime.setInputSource(&hand); }

    bool focused(std::string_view path) {
        engine::GameObject* object = runtime.find(path);
        auto* button = object ? object->getComponent<engine::ui::Button>() : nullptr;
        return button && button->hasFocus();
    }

    // Walks the focus to `button` and presses it, waiting for it to show up; false when it never got there.
    bool choose(std::string_view button) {
        for (int step = 0; step < 300; ++step) {
            if (focused(button)) {
                tapAndRun(Key::Submit);
                return true;
            }
            tapAndRun(Key::Next);
        }
        return false;
    }

    void tapAndRun(Key key) {
        hand.tap(key);
        run(2);
    }

    bool viewSettled() {
        const engine::Vec3 now = engine::Camera::main()->transform().position();
        stillFrames = now == lastCamera ? stillFrames + 1 : 0;
        lastCamera = now;
        return stillFrames >= 12;
    }

    // One throw: the bot's plan as an angle and a power, reached by taps, then thrown.
    void throwOnce(AimStrategy& strategy) {
        const std::optional<PlannedDrag> plan = strategy.plan(runtime, random);
        if (!plan) {
            run(1);
            return;
        }
        const engine::Vec2 drag = plan->press - plan->release;
        const float degrees = std::clamp(std::atan2(drag.y, drag.x) * 57.29578f, 0.0f, 90.0f);
        const float power = std::clamp(glm::length(drag) * 25, 15.0f, 100.0f);
        auto* aim = runtime.findWithTag("Player")->getComponent<KeyboardAim>();
        auto* player = runtime.findWithTag("Player")->getComponent<PlayerController>();
        for (int step = 0; step < 400; ++step) {
            if (!player->mayAim())
                return;
            if (aim->angle < degrees - 0.5f)
                tapAndRun(Key::Up);
            else if (aim->angle > degrees + 0.5f)
                tapAndRun(Key::Down);
            else if (aim->power < power - 0.5f)
                tapAndRun(Key::Right);
            else if (aim->power > power + 0.5f)
                tapAndRun(Key::Left);
            else
                break;
        }
        if (!player->mayAim())
            return;
        tapAndRun(Key::Submit);
        ++throws;
    }

    // A whole match in `scene`, from the menu's `button` to the menu again.
    void playFromTheMenu(std::string_view button, std::string_view scene, AimStrategy& strategy,
                         int seconds) {
        runtime.loadSceneNow("Menu");
        run(30);
        if (GetParam() == SdlHand::Device::Controller) {
            // Plugged in with the menu up: hot-plug is how it arrives.
            hand.plug();
            run(2);
            ASSERT_EQ(hand.controllersSeen(), 1u);
        }
        ASSERT_TRUE(choose(button));
        for (int i = 0; i < 120 && runtime.activeSceneName() != scene; ++i)
            run(1);
        ASSERT_EQ(runtime.activeSceneName(), scene);
        auto* player = runtime.findWithTag("Player")->getComponent<PlayerController>();
        for (int frame = 0; frame < seconds * 60 && !match::state(runtime).gameIsFinished; ++frame) {
            if (player->mayAim() && viewSettled())
                throwOnce(strategy);
            else
                run(1);
        }
        ASSERT_TRUE(match::state(runtime).gameIsFinished) << "the match did not end in " << seconds << " s";
        EXPECT_GT(match::state(runtime).playerArrowShot, 0);
        // Still throwing as the result comes up: that press shows the ring and clicks nothing.
        run(60);
        const int shots = match::state(runtime).playerArrowShot;
        tapAndRun(Key::Submit);
        run(30);
        EXPECT_TRUE(match::state(runtime).gameIsFinished && match::state(runtime).playerArrowShot == shots)
            << "a throw pressed at the end clicked a result button";
        ASSERT_TRUE(choose("Canvas/ResultPanel/Card/MenuButton"));
        for (int i = 0; i < 120 && runtime.activeSceneName() != "Menu"; ++i)
            run(1);
        EXPECT_EQ(runtime.activeSceneName(), "Menu");
    }

    SdlHand hand;
    std::mt19937_64 random{7};
    engine::Vec3 lastCamera{0};
    int stillFrames = 0;
    int throws = 0;
};

} // namespace

TEST_P(PlayByHand, ADuelFromTheMenuToItsEndAndBack) {
    DuelAim aim;
    playFromTheMenu("Canvas/ComputerBTN", "Game", aim, 600);
    EXPECT_TRUE(match::state(runtime).isPlayerDead || match::state(runtime).playerArrowShot > 0);
}

TEST_P(PlayByHand, AHuntFromTheMenuToItsEndAndBack) {
    HuntAim aim;
    playFromTheMenu("Canvas/HuntingBTN", "BirdHunt", aim, 300);
}

INSTANTIATE_TEST_SUITE_P(Hands, PlayByHand,
                         testing::Values(SdlHand::Device::Keyboard, SdlHand::Device::Controller),
                         [](const auto& device) {
                             return device.param == SdlHand::Device::Keyboard ? "Keyboard" : "Controller";
                         });

namespace {
class ControllerShot : public FrontendTest {
protected:
    ControllerShot() { runtime.setInputSource(&hand); }
    SdlHand hand{SdlHand::Device::Controller};
};
} // namespace

// The stick aims and a trigger throws, through a controller plugged in while the duel runs.
TEST_F(ControllerShot, TheStickAimsAndATriggerThrowsLikeADrag) {
    settings.setInt("GAMEMODE", 1);
    runtime.loadSceneNow("Game");
    for (int i = 0; i < 1200 && !(match::state(runtime).gameIsStarted && match::state(runtime).playersTurn);
         ++i)
        run(1);
    run(80);
    hand.plug();
    run(2);
    ASSERT_EQ(hand.controllersSeen(), 1u);
    // Full up for a second: 45 more degrees, to the top; then right for half a second: 25 % more power.
    hand.tilt({0, 1});
    run(60);
    hand.tilt({1, 0});
    run(30);
    hand.tilt({0, 0});
    run(2);
    auto* aim = runtime.findWithTag("Player")->getComponent<KeyboardAim>();
    EXPECT_NEAR(aim->angle, 90, 0.01f);
    EXPECT_NEAR(aim->power, 75, 1.0f);
    EXPECT_EQ(runtime.find("PlayerProjectile"), nullptr);
    hand.pull(1);
    run(2);
    hand.pull(0);
    run(2);
    engine::GameObject* projectile = runtime.find("PlayerProjectile");
    ASSERT_NE(projectile, nullptr) << "the trigger throws";
    const engine::Vec3 launch = projectile->getComponent<MainLauncherController>()->playerShootVector;
    EXPECT_NEAR(launch.x, 0, 1e-3f) << "straight up";
    EXPECT_NEAR(launch.y, (aim->power + 30) / 50, 0.01f);

    hand.unplug();
    run(2);
    EXPECT_EQ(hand.controllersSeen(), 0u) << "pulled out, it lets go";
}
