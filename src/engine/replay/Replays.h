#pragma once

#include "engine/replay/Recording.h"

#include <filesystem>
#include <functional>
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
//
// The window's focus is part of a match: a focus lost pauses it. Its changes are recorded between the
// frames they came between and handed to the game there again; while a playback runs the real window's
// focus never reaches the game, nor do the viewer's hands, which only the replay's own controls read.
class Replays {
public:
    static constexpr int kept = 10;
    static constexpr double afterFinal = 5;

    explicit Replays(Runtime& runtime);
    ~Replays();
    Replays(const Replays&) = delete;
    Replays& operator=(const Replays&) = delete;

    // Records the scenes named into `folder` (created when needed), each recording stamped with `stamp`.
    // `dataFingerprint`, when given, fills the stamp's data the first time a recording starts: reading the
    // game data to take it is then left to runs that record.
    void recordInto(std::filesystem::path folder, ReplayStamp stamp, std::set<std::string> scenes,
                    std::function<std::string()> dataFingerprint = {});
    // Notes every later recording carries (see Recording::notes).
    void noteOnRecordings(nlohmann::json notes) { runNotes = std::move(notes); }
    // Settings keys a recording never carries: a recording is a file a player may hand on, and some values
    // (a secret) must not go with it.
    void keepOutOfRecordings(std::set<std::string> keys) { unrecordedKeys = std::move(keys); }
    bool recording() const { return taking.has_value(); }
    bool playing() const { return played.has_value(); }
    // Frames of the playback under way not yet handed out; 0 when none runs.
    std::uint64_t framesLeft() const {
        return played && played->started ? played->recording.frames() - played->frame : 0;
    }
    // Recorded frames and their seconds: all of the playback under way, and those handed out so far.
    std::uint64_t framesInAll() const { return played ? played->recording.frames() : 0; }
    double secondsInAll() const { return played ? played->secondsInAll : 0; }
    double secondsPlayed() const { return played ? played->secondsPlayed : 0; }
    // The seconds of the recorded frame to be handed out next; empty when no playback is under way.
    std::optional<double> nextSeconds() const {
        if (!played || !played->started || played->frame >= played->recording.frames())
            return std::nullopt;
        return played->recording.deltas[played->frame];
    }
    // The checkpoints the latest playback met as recorded, kept after it ended.
    std::size_t checkpointsMet() const { return met; }

    // The viewer's own hands in this frame of a playback, which the game never sees.
    const InputState& viewersInput() const { return viewer; }
    // The size of the view the viewer sees, which the pointer of viewersInput() is in.
    Vec2 viewersScreen() const { return viewerScreen; }
    // Recorded frames stepped for each frame shown: 1, 2 or 4. Each is the recorded frame as it was, so a
    // faster playback ends as the recording does.
    int speed() const { return played ? played->speed : 1; }
    void setSpeed(int framesPerShown);
    // The rest of the playback under way is wanted at once: it is stepped as fast as it goes, unseen.
    void skipToEnd();
    bool skipping() const { return played && played->skipping; }
    // Called as each playback's scene has loaded (the replay's own controls go up there).
    void onPlaybackStart(std::function<void()> call) { startCall = std::move(call); }

    // The window's focus changed: recorded, or during a playback kept from the game. True when the game
    // is to hear of it.
    bool focusChanged(bool focused);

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
        std::size_t nextFocus = 0;
        bool started = false;
        InputState input;
        Vec2 screen{0};
        double secondsInAll = 0;
        double secondsPlayed = 0;
        int speed = 1;
        bool skipping = false;
    };

    bool takesFrames() const;
    void endRecording(bool cutAtClick);
    std::uint64_t cutBefore() const;
    void keep(const Recording& recording);
    void stopPlaying();

    Runtime& runtime;
    std::filesystem::path folder;
    ReplayStamp stamp;
    std::function<std::string()> dataFingerprint;
    std::set<std::string> recordedScenes;
    nlohmann::json runNotes = nlohmann::json::object();
    std::set<std::string> unrecordedKeys;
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
    std::size_t met = 0;
    InputState viewer;
    Vec2 viewerScreen{0};
    std::function<void()> startCall;
    int filesWritten = 0;
};

} // namespace engine
