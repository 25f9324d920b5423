#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/match/Achievements.h"

#include <cstdint>
#include <string>

class WeaponRow;

// Counts a match really played towards the achievements, beside its GameController: the player's
// headshots and the hits taken as the shots come down, the rest once the prize is out. A replay's playback
// counts nothing. What the match earned waits in the runtime's AchievementNews for the banner.
class AchievementCounter : public engine::Component {
public:
    static constexpr std::string_view typeId = "AchievementCounter";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void update() override;

    // The duel's weapon row, whose pick is the weapon of the player's last throw; none in the hunt.
    engine::Ref<WeaponRow> weaponRow;

private:
    void count();

    match::PlayedMatch played;
    std::uint64_t shotsSeen = 0;
    // Whose turn it was a frame ago: a shot that came down since is theirs, even if the turn moved on.
    std::string thrower;
};
