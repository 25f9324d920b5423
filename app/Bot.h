#pragma once

#include "AimStrategy.h"
#include "engine/Input.h"

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace engine {
class Runtime;
}

// Plays the human's side through the pointer (both sides in a match of two players, this device's side
// online), as a hand on the screen would: when the player could shoot
// (the match running, the player's turn, no projectile in the air, input open) and the view has settled, it
// thinks a moment, presses, drags back over a third of a second, holds and lets go. Where it drags comes from
// the aim strategy of the scene being played. The same seed plays the same match.
class Bot : public engine::InputSource {
public:
    Bot(engine::Runtime& runtime, std::uint64_t seed);
    void poll(engine::InputState& state) override;
    void sceneLoaded() override {
        if (hand)
            hand->sceneLoaded();
    }
    // Out of a match, and between the bot's throws only then, `player`'s own input reaches the game: the
    // menus and the result panel are the player's. Null (as made) for none.
    void letThrough(engine::InputSource* player) { hand = player; }

    // The aim for scenes of this name; a scene without one is left alone.
    void aimIn(const std::string& scene, std::unique_ptr<AimStrategy> strategy);

private:
    enum class Phase { Waiting, Dragging, Holding };

    bool playerMayShoot() const;
    bool viewSettled();
    engine::Vec2 toScreen(engine::Vec2 world) const;
    void begin(engine::InputState& state);

    engine::Runtime& runtime;
    std::mt19937_64 random;
    std::map<std::string, std::unique_ptr<AimStrategy>> strategies;
    Phase phase = Phase::Waiting;
    int framesLeft = 0;
    int dragFrames = 0;
    engine::Vec2 pressScreen{0};
    engine::Vec2 releaseScreen{0};
    engine::Vec3 lastCameraPosition{0};
    int stillFrames = 0;
    engine::InputSource* hand = nullptr;
};
