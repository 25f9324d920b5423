#pragma once

#include <filesystem>
#include <string_view>

namespace engine {
class Runtime;
struct ReplayStamp;
} // namespace engine

namespace match {

// What every recording of this game is stamped with and checked against: the game's own tag for its replay
// files, its version, and fingerprints of this build and of the game data in `assets`. A recording with
// another stamp is refused.
engine::ReplayStamp replayStamp(const std::filesystem::path& assets);

// Whether the scene is a match (a duel or a hunt), which is recorded.
bool isMatchScene(std::string_view scene);

// Records every duel and hunt of the run into `folder`, the newest ten kept, stamped as replayStamp(assets)
// says (the data's fingerprint taken when the first match starts); each playback gets the replay's bar
// (ReplayBar).
void recordMatches(engine::Runtime& runtime, const std::filesystem::path& folder,
                   const std::filesystem::path& assets);

// Plays the latest match of the run again from its start, over a store of its own; false when there is
// none to play.
bool watchLatestMatch(engine::Runtime& runtime);

} // namespace match
