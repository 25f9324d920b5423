#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/match/DailyChallenge.h"

#include <optional>

class WeaponRow;
class PlayerController;

// The day's duel, beside the duel's GameController while the store says one is played: its draws start
// from the day's seed, the enemy stands at the day's distance, the player throws the day's weapon alone
// (the weapon row stays hidden), and the result, once out, is kept if it is the day's best. A replay's
// playback plays it the same and keeps nothing.
class DailyDuel : public engine::Component {
public:
    static constexpr std::string_view typeId = "DailyDuel";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;

    engine::Ref<WeaponRow> weaponRow;
    engine::Ref<PlayerController> player;
    engine::Ref<engine::GameObject> enemy;

    // The challenge being played, if this duel is the day's.
    const std::optional<match::DailyChallenge>& challenge() const { return playing; }

private:
    void keepResult();

    std::optional<match::DailyChallenge> playing;
};
