#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Runtime;
}

namespace match {

// The game's version, stamped on every recording; a recording of another version is refused.
extern const char* const gameVersion;

// Records every duel and hunt of the run into `folder`, the newest ten kept.
void recordMatches(engine::Runtime& runtime, const std::filesystem::path& folder);

// Plays the latest match of the run again from its start, over a store of its own; false when there is
// none to play.
bool watchLatestMatch(engine::Runtime& runtime);

} // namespace match
