/*
 * Plays the real game up to the start of its match, so that a benchmark begins from a live scene.
 * statics() then copies each static body's pose, margin and size out of the physics world into
 * plain records.
 */
#include "DuelOpening.h"

#include "engine/physics/BulletWorld.h"
#include "game/GameComponents.h"
#include "game/GameSounds.h"
#include "game/match/MatchState.h"

DuelOpening::DuelOpening(const engine::DisplayOptions& display, const std::filesystem::path& assets)
    : shownOn(display, assets / "art", false), settings(scratch / "prefs"),
      game(engine::Resources{assets}, settings) {
    // Shown once, as a run shows the game, so everything that draws is made; the caller draws as it likes.
    (void)shownOn.show(game);
    addGameSounds(shownOn.sounds());
    addGameMusic(shownOn.sounds());
    registerGameComponents(game.components());
    settings.setInt("GAMEMODE", 1);
    game.loadSceneNow("Game");
    // Gives up after 1200 frames, 20 seconds of game time, even if the match has not started.
    for (int frame = 0; frame < 60 * 20 && !match::state(game).gameIsStarted; ++frame)
        game.frame(1.0 / 60);
}

std::vector<BareStatic> DuelOpening::statics() {
    std::vector<BareStatic> copies;
    for (auto& [collider, entry] : game.physics().impl().statics) {
        BareStatic& copy = copies.emplace_back();
        copy.pose = entry->object->getWorldTransform();
        copy.margin = entry->shape->getMargin();
        copy.round = entry->round;
        // The casts are unchecked: a static that is not round has to be a box.
        if (copy.round)
            copy.radius = static_cast<const btSphereShape&>(*entry->shape).getRadius();
        else
            copy.halfExtents = static_cast<const btBoxShape&>(*entry->shape).getHalfExtentsWithMargin();
    }
    return copies;
}
