#pragma once

#include "engine/Input.h"
#include "engine/Math.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A recording that cannot be played: damaged, of another version, or unreadable. The message is one line
// that names the file and says why.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What decides one match, so it can be played again to the same end: the scene, the seed the random source
// started from, the settings store as the match found it, every frame's seconds and, on each frame where
// they changed, the player's hands and the game view's size. Checkpoints are the game's own marks (health,
// hits, positions at each turn) that a playback must meet again.
struct Recording {
    // The input as it stood from `frame` on (frames count from 1, the first after the scene's load).
    struct Change {
        std::uint64_t frame = 0;
        InputState input;
        Vec2 screen{0};
    };
    struct Checkpoint {
        std::uint64_t frame = 0;
        nlohmann::json facts;
    };

    std::string version;
    std::string scene;
    std::uint64_t seed = 0;
    nlohmann::json settings = nlohmann::json::object();
    // Kept by older recordings only, whose runs set their --pref values after the load: the store as the
    // first frame found it, which a playback takes before that frame. Null in recordings made now, which
    // find those values in `settings`.
    nlohmann::json firstFrameSettings;
    // Seconds handed to each frame, one entry per frame.
    std::vector<double> deltas;
    std::vector<Change> changes;
    std::vector<Checkpoint> checkpoints;
    // What the run around the match did that the game never saw (how its ads were closed, say): the
    // app's own notes, kept as given.
    nlohmann::json notes = nlohmann::json::object();

    std::uint64_t frames() const { return deltas.size(); }
    // Keeps the first `frames` frames and what they saw.
    void cutAt(std::uint64_t frames);

    // The file's contents: JSON, with a checksum over the rest.
    std::string serialise() const;
    // Throws ReplayError naming `source` when the text is damaged or was made by a version other than
    // `expectedVersion`.
    static Recording parse(std::string_view text, std::string_view expectedVersion,
                           const std::string& source);

    // Writes atomically; false (and a log line) when it cannot.
    bool save(const std::filesystem::path& file) const;
    static Recording load(const std::filesystem::path& file, std::string_view expectedVersion);
};

} // namespace engine
