/*
 * Ties matches to the engine's replay system: it decides which scenes count, stamps their
 * recordings and plays the latest one back. One base stamp feeds both recordMatches and
 * replayStamp, so the two agree on tag, version and build.
 */
#include "game/match/MatchReplays.h"

#include "engine/Runtime.h"
#include "engine/replay/Fingerprint.h"
#include "engine/replay/Replays.h"
#include "game/match/ReplayBar.h"

#include <algorithm>
#include <iterator>

namespace {
// The tag the files have always carried, so older ones are still told from other JSON.
engine::ReplayStamp stampWithoutData() {
    return {.format = "longdraw-replay",
            .version = LONGDRAW_VERSION,
            .build = engine::programFingerprint(),
            .data = {}};
}
constexpr const char* matchScenes[] = {"Game", "BirdHunt"};

} // namespace

bool match::isMatchScene(std::string_view scene) {
    return std::find(std::begin(matchScenes), std::end(matchScenes), scene) != std::end(matchScenes);
}

engine::ReplayStamp match::replayStamp(const std::filesystem::path& assets) {
    engine::ReplayStamp stamp = stampWithoutData();
    stamp.data = engine::folderFingerprint(assets);
    return stamp;
}

void match::recordMatches(engine::Runtime& runtime, const std::filesystem::path& folder,
                          const std::filesystem::path& assets) {
    // The stamp goes in without its data part, which the callable supplies later; it holds its own
    // copy of `assets`, as it outlives this call.
    runtime.replays().recordInto(folder, stampWithoutData(), {std::begin(matchScenes), std::end(matchScenes)},
                                 [assets] { return engine::folderFingerprint(assets); });
    runtime.replays().onPlaybackStart([&runtime] { ReplayBar::show(runtime); });
}

bool match::watchLatestMatch(engine::Runtime& runtime) {
    std::optional<engine::Recording> latest = runtime.replays().latest();
    if (!latest)
        return false;
    // Copied out first, since the recording is moved away on the next line.
    const std::string scene = latest->scene;
    runtime.replays().watch(std::move(*latest));
    runtime.loadScene(scene);
    return true;
}
