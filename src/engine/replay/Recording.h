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

// A recording that cannot be played: damaged, of another version, build or game data, or unreadable. The
// message is one line that names the file and says why.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What made a recording, which a playback must match: a recording plays to the same end only in the
// program and over the data that played it.
struct ReplayStamp {
    // The game's own tag for its replay files.
    std::string format;
    std::string version;
    // Fingerprints of the program and of the game data; empty where there is none to take.
    std::string build;
    std::string data;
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
    // The window won or lost the focus after `frame` frames (a lost focus pauses a match).
    struct FocusChange {
        std::uint64_t frame = 0;
        bool focused = true;
    };

    // The longest match a recording holds (some ten hours at 60 frames a second); a file that asks for more
    // is refused, and a match that runs longer is kept to here.
    static constexpr std::uint64_t mostFrames = std::uint64_t{1} << 21;

    ReplayStamp stamp;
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
    std::vector<FocusChange> focus;
    // What the run around the match did that the game never saw (how its ads were closed, say): the
    // app's own notes, kept as given.
    nlohmann::json notes = nlohmann::json::object();

    std::uint64_t frames() const { return deltas.size(); }
    // Keeps the first `frames` frames and what they saw.
    void cutAt(std::uint64_t frames);

    // The file's contents: JSON, with a checksum over the rest.
    std::string serialise() const;
    // The file text that holds a recording's body text: the body with the checksum the reader checks.
    static std::string seal(std::string_view body);
    // Throws ReplayError naming `source` when the text is damaged or was stamped other than `expected`. A
    // recording from before stamps carried fingerprints is checked by its tag and version alone.
    static Recording parse(std::string_view text, const ReplayStamp& expected, const std::string& source);

    // Writes atomically; false (and a log line) when it cannot.
    bool save(const std::filesystem::path& file) const;
    static Recording load(const std::filesystem::path& file, const ReplayStamp& expected);
};

} // namespace engine
