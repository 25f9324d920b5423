#pragma once

#include "engine/replay/Recording.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace engine {

class Runtime;
class SettingsStore;

// Records the matches of one run and plays them back. A match is the life of one scene of the recorded
// names: from its load to the load of the next scene or the end of the run. When it loads, the random
// source is seeded afresh (the seed is kept) and the settings store's values are noted; every frame then
// adds its seconds and, when they changed, the hands and the view's size. A finished recording is kept as
// a file in the folder given, the newest `kept` of them; older ones are removed. After the match's final
// checkpoint (its result) only `afterFinal` seconds more are recorded, enough to see the result arrive, and
// no match is recorded past Recording::mostFrames.
//
// The folder is never followed when it is a link. Copies of the game may share it: a file is kept under a
// lock on the folder, by a name no other file has, and temporary files that killed copies left are removed.
//
// A playback loads the recorded scene with the recorded seed, over a settings store of its own that starts
// from the recorded values (so a replay pays nothing into the player's) and lives in memory only, and hands
// every frame the recorded seconds and input instead of the real ones. Once the recorded frames are used up
// (or another scene loads) the real input and store come back at the start of the next frame. Nothing is
// recorded while a playback runs.
class Replays {
public:
    static constexpr int kept = 10;
    static constexpr double afterFinal = 5;

    explicit Replays(Runtime& runtime);
    ~Replays();
    Replays(const Replays&) = delete;
    Replays& operator=(const Replays&) = delete;

    // Records the scenes named into `folder` (created when needed), each recording stamped with `stamp`.
    void recordInto(std::filesystem::path folder, ReplayStamp stamp, std::set<std::string> scenes);
    // Notes every later recording carries (see Recording::notes).
    void noteOnRecordings(nlohmann::json notes) { runNotes = std::move(notes); }
    bool recording() const { return taking.has_value(); }
    bool playing() const { return played.has_value(); }
    // Frames of the playback under way not yet handed out; 0 when none runs.
    std::uint64_t framesLeft() const {
        return played && played->started ? played->recording.frames() - played->frame : 0;
    }
    // The recording files kept, oldest first.
    std::vector<std::filesystem::path> keptFiles() const;

    // A mark of the game's at a moment that decides the match (a turn, the result): recorded, or while
    // playing compared with the recorded one. The first difference is logged once and kept.
    void checkpoint(const nlohmann::json& facts);
    // The match's last checkpoint, its result; the recording ends `afterFinal` seconds later.
    void finalCheckpoint(const nlohmann::json& facts);
    // The difference of the latest playback, kept after it ended until the next begins.
    const std::optional<std::string>& divergence() const { return differed; }

    // The player's store, also while a playback runs over its own.
    SettingsStore& playersSettings();
    // The values of the latest playback's own store, as it is or as it ended; null when none ran.
    nlohmann::json playbackSettings() const;

    // The match being recorded, cut before its latest press when that came after its latest checkpoint
    // (the click that asks for it, on the result panel), or else the last one finished in this run.
    std::optional<Recording> latest() const;
    // Ends the match being recorded and keeps it (at the end of a run).
    void finish();
    // Plays `recording` from the next load of its scene, which the caller asks for. The match being recorded
    // ends here, cut as latest() cuts it; so does one that ends by a scene load.
    void watch(Recording recording);

    // The runtime's seams, in frame order.
    double frameSeconds(double realSeconds);
    void frameInput(InputState& input);
    // After the old scene is gone and before the new one is built.
    void sceneLoading(const std::string& name);

private:
    struct Playback {
        Recording recording;
        std::uint64_t frame = 0;
        std::size_t nextChange = 0;
        std::size_t nextCheckpoint = 0;
        bool started = false;
        InputState input;
        Vec2 screen{0};
    };

    bool takesFrames() const;
    void endRecording(bool cutAtClick);
    std::uint64_t cutBefore() const;
    void keep(const Recording& recording);
    void stopPlaying();

    Runtime& runtime;
    std::filesystem::path folder;
    ReplayStamp stamp;
    std::set<std::string> recordedScenes;
    nlohmann::json runNotes = nlohmann::json::object();
    std::optional<Recording> taking;
    std::optional<Recording> lastFinished;
    // The frame of the latest press in the match being recorded.
    std::uint64_t lastPress = 0;
    std::uint64_t lastCheckpoint = 0;
    // Seconds recorded since the final checkpoint, when it came.
    std::optional<double> sinceFinal;
    bool framesTaken = false;
    InputState lastInput;
    Vec2 lastScreen{0};
    std::optional<Playback> played;
    std::unique_ptr<SettingsStore> scratch;
    std::filesystem::path scratchFolder;
    nlohmann::json scratchEnded;
    SettingsStore* realStore = nullptr;
    std::optional<std::string> differed;
    int filesWritten = 0;
};

} // namespace engine
