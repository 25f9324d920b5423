#pragma once

#include "GameFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraController.h"
#include "game/match/GameController.h"
#include "game/match/MatchState.h"
#include "game/projectiles/MainLauncherController.h"
#include "game/shooters/EnemyController.h"
#include "game/shooters/PlayerController.h"

#include <functional>

// The duel scene as the menu opens it (mode 1), with helpers to reach its moments and to throw as a
// finger would.
class DuelTest : public GameTest {
protected:
    using GameTest::GameTest;

    void loadDuel() {
        settings.setInt("GAMEMODE", 1);
        runtime.loadSceneNow("Game");
    }

    // Loads the duel and plays through the opening pan and the glide to the player, until the player can
    // aim with the view standing still.
    void startDuel() {
        loadDuel();
        ASSERT_TRUE(runUntil(
            [&] { return match::state(runtime).gameIsStarted && match::state(runtime).playersTurn; }, 1200));
        run(80);
    }

    // Runs frames until `done` holds, at most `limit` of them; whether it came to hold.
    bool runUntil(const std::function<bool()>& done, int limit, double delta = 1.0 / 60) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            runtime.frame(delta);
        }
        return done();
    }

    engine::Vec2 screenOf(engine::Vec2 world) const {
        return engine::Vec2{engine::Camera::main()->worldToScreenPoint({world, 0})};
    }

    // Presses near the player (or the figure named), drags by `pull` world units over a third of a second,
    // holds `holdFrames` and lets go: the throw goes the opposite way to the pull.
    void pullAndRelease(engine::Vec2 pull, int holdFrames = 6, std::string_view figure = "Player") {
        const float side = figure == "Player" ? 1.0f : -1.0f;
        const engine::Vec2 press =
            engine::Vec2{object(figure).transform().position()} + engine::Vec2{3 * side, 2.5f};
        const std::uint64_t first = runtime.clock().frameCount() + 1;
        constexpr int dragFrames = 20;
        pointer.press(first, screenOf(press));
        for (int f = 1; f <= dragFrames; ++f)
            pointer.moveTo(first + f, screenOf(press + pull * (static_cast<float>(f) / dragFrames)));
        const std::uint64_t last = first + dragFrames + static_cast<std::uint64_t>(holdFrames);
        pointer.release(last + 1);
        run(static_cast<int>(last + 1 - first + 1));
    }

    engine::GameObject& object(std::string_view path) {
        engine::GameObject* found = runtime.find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }

    PlayerController& player() { return *object("Player").getComponent<PlayerController>(); }
    EnemyController& enemy() { return *object("Enemy").getComponent<EnemyController>(); }
    CameraController& camera() { return *object("Main Camera").getComponent<CameraController>(); }

    // A projectile template copied as a shooter would, with its owner and launch impulse.
    MainLauncherController& throwCopy(std::string_view prefab, engine::Vec3 at, int owner,
                                      engine::Vec3 impulse) {
        engine::GameObject& copy = runtime.instantiate(runtime.prefab(prefab), at, engine::Quat{1, 0, 0, 0});
        auto& launcher = *copy.getComponent<MainLauncherController>();
        launcher.ownerID = owner;
        launcher.playerShootVector = impulse;
        return launcher;
    }

    // A fresh duel in which the duelist `side` ("Enemy" or "Player") is one hit from the end, and an arrow
    // thrown into its head from two units in front of it; the arrow's launcher.
    MainLauncherController& throwFinishingHeadshot(const std::string& side) {
        loadDuel();
        EXPECT_TRUE(runUntil([&] { return match::state(runtime).gameIsStarted; }, 1200));
        const bool enemySide = side == "Enemy";
        if (enemySide) {
            enemy().enemyCurrentHealth = 10;
            object("Enemy").transform().setPosition({41.667f, 0, 0});
        } else {
            player().playerCurrentHealth = 10;
        }
        run(1);
        const engine::Vec3 head = object(side + "/Head").transform().position();
        MainLauncherController& shot = throwCopy("Arrow", head + engine::Vec3{enemySide ? -2.0f : 2.0f, 0, 0},
                                                 0, {enemySide ? 1.0f : -1.0f, 0.09f, 0});
        match::state(runtime).isArrowInScene = true;
        return shot;
    }

    // A static box, sized before it enters the physics world.
    void addCollider(std::string name, std::string tag, engine::Vec3 at, engine::Vec3 size) {
        engine::GameObject& made = runtime.createObject(std::move(name));
        made.tag = std::move(tag);
        made.setActive(false);
        made.transform().setPosition(at);
        made.addComponent<engine::BoxCollider>().setSize(size);
        made.setActive(true);
    }

    std::string textOf(std::string_view path) { return object(path).getComponent<engine::ui::Text>()->text; }
};
