#pragma once

#include "engine/Component.h"

namespace engine {
class Runtime;
}

// A replay's own controls, along the bottom edge while it plays: "Replay" with how far it has come and a bar
// of it, 2x and 4x speed (also the keys 2 and 4; again, or 1, for the recorded pace) and Skip (also Escape,
// or a controller's B), which plays the rest at once and so ends where the replay ends. They answer only the
// viewer's hands, which the replayed game never sees, and catch none of its presses: a recorded press on
// them reaches what lay beneath, as it did in the match. They leave with the last recorded frame.
class ReplayBar : public engine::Component {
public:
    static constexpr std::string_view typeId = "ReplayBar";
    std::string_view typeName() const override { return typeId; }
    void update() override;

    // Puts the bar over the playback that has just begun to load.
    static void show(engine::Runtime& runtime);

private:
    void answerViewer();
    void showProgress();
};
