#pragma once

#include "engine/Component.h"

#include <vector>

namespace engine {
class Prefab;
}

// Sends bursts of one to three birds across the sky, all from one side 0.1 s apart, with a pause of 2 to 5 s
// after each burst. The first burst comes 2 s after the first frame. The spawn points are fixed in world
// coordinates, so where the spawner sits does not matter. It ignores the match state: a pause freezes it
// with everything else.
class BirdSpawner : public engine::Component {
public:
    static constexpr std::string_view typeId = "BirdSpawner";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void start() override;
    void update() override;

    // The bird templates; only the first two are used.
    std::vector<engine::Prefab*> birds;
    // A new burst may begin only while set.
    bool canSpawn = true;

private:
    engine::Routine holdFirstBurst();
    // One burst; ends at once unless a burst may begin.
    engine::Routine birdSpawner();
    void spawnBird(int direction);
};
