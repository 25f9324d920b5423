#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

// Tells a new player how to throw: the hint object shows while the player may aim in their first duel,
// until their first shot, once per installation; the settings store remembers under `storeKey` that it has
// been seen.
class FirstMatchHint : public engine::Component {
public:
    static constexpr std::string_view typeId = "FirstMatchHint";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void update() override;

    engine::Ref<engine::GameObject> hint;
    std::string storeKey = "FirstShotHintSeen";

private:
    bool seen = false;
};
