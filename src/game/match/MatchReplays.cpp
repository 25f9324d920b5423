#include "game/match/MatchReplays.h"

#include "engine/Runtime.h"
#include "engine/replay/Replays.h"

const char* const match::gameVersion = LONGDRAW_VERSION;

void match::recordMatches(engine::Runtime& runtime, const std::filesystem::path& folder) {
    runtime.replays().recordInto(folder, gameVersion, {"Game", "BirdHunt"});
}

bool match::watchLatestMatch(engine::Runtime& runtime) {
    std::optional<engine::Recording> latest = runtime.replays().latest();
    if (!latest)
        return false;
    const std::string scene = latest->scene;
    runtime.replays().watch(std::move(*latest));
    runtime.loadScene(scene);
    return true;
}
