#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <optional>
#include <string>

namespace engine {
class Runtime;
}

// The rules of one match, on the object tagged "GameController" of "Game" and "BirdHunt": it resets the
// shared match state at creation, hands out the turns, ends the match when a side is dead or the hunt's
// time is up, and works out the prize and pays it into "PlayerCoins". What a player sees of it (the HUD,
// the result panel, its sounds, the camera's glides) is the MatchHud's, told through the match state's
// listeners; without one the rules run all the same.
class GameController : public engine::Component {
public:
    static constexpr std::string_view typeId = "GameController";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;

    enum groundTypes { flat = 0, curved = 1 };

    // Hands out the next turn: odd rounds are the player's, even ones the enemy's; the left figure marks it
    // for replays (turnGiven). Started on this
    // controller, at the first turn and when the side just shot at hands the turn on (changeTurns).
    engine::Routine roundTurnManager();
    // Ends the match: 0 the player lost, 1 won, 2 the hunt is over. The prize is worked out and paid a
    // second later, as the result shows.
    engine::Routine finishTheGame(int res);
    // Declares the duel won at the next end check.
    void GameWin();
    static void addBonusTime(engine::Runtime& runtime);

    // The coins a finished match pays: by shots and seconds taken in a duel, by birds in a hunt.
    static int prizeFor(int res, int shots, float seconds, int birds);

    // The level the player chose for this duel, read at its creation; none outside the duel.
    std::optional<int> level() const { return matchLevel; }

    groundTypes groundType = flat;
    engine::Ref<engine::GameObject> flatBg;
    engine::Ref<engine::GameObject> curvedBg;
    int availableTime = 60;

private:
    std::optional<int> matchLevel;
    engine::Routine firstTurn();
    // Ends the hunt once its clock has run out.
    void checkHuntClock();
};
