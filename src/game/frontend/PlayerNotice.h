#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {
class Runtime;
}

// A one-line notice over the game, in a strip near the bottom kept clear of a banner, for what a button
// did where the platform shows nothing of its own (the desktop's share, rate and policy). A new notice
// takes the place of the one shown; each goes after `secondsShown` of real time.
class PlayerNotice : public engine::Component {
public:
    static constexpr std::string_view typeId = "PlayerNotice";
    std::string_view typeName() const override { return typeId; }
    void update() override;

    static void show(engine::Runtime& runtime, const std::string& message);
    static constexpr float secondsShown = 2.5f;

private:
    float shownFor = 0;
};
