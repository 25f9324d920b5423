#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace engine {
class AudioClip;
namespace ui {
class Text;
}
} // namespace engine

// Counts a prize up on the result panel: the prize line the match controller writes (`source`, "Prize
// Coins: 600") keeps its text but is not drawn; this label shows the same line with the number rising from
// 0 over `seconds`, a coin sound on its own source as it climbs. Scaled time.
class PrizeCounter : public engine::Component {
public:
    static constexpr std::string_view typeId = "PrizeCounter";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void update() override;

    engine::Ref<engine::ui::Text> source;
    engine::AudioClip* coinSfx = nullptr;
    float seconds = 1.2f;
    // Seconds between two coin sounds.
    float tickSeconds = 0.12f;

    // The number shown now.
    int shown() const { return current; }

private:
    std::string counted;
    std::string prefix;
    int goal = 0;
    int current = 0;
    float age = 0;
    float sinceTick = 0;
};
