/*
 * Takes down what decides a match, frame by frame, and feeds it back in place of the real input.
 * In a frame, frameSeconds() comes first: it moves a started playback on by one frame or notes the
 * real seconds, and frameInput() relies on what it decided. sceneLoading() is the turning point,
 * where recordings begin and end and a waiting playback starts over a store of its own.
 * Checkpoints are written down while recording and compared while playing. A finished recording
 * passes through endRecording() to keep(), which writes it and thins out the folder.
 */
#include "engine/replay/Replays.h"

#include "engine/AtomicFile.h"
#include "engine/FolderLock.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// With both ends given, lists of different length are unequal rather than read past the end. Order
// counts too.
bool sameTouches(const std::vector<Touch>& a, const std::vector<Touch>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Touch& x, const Touch& y) {
        return x.fingerId == y.fingerId && x.position == y.position && x.phase == y.phase;
    });
}

// frameInput() writes a new change only when this says false, so a member that matters to a match
// has to be compared here, or playback would go on with its old value.
bool sameInput(const InputState& a, const InputState& b) {
    return a.held == b.held && a.pressed == b.pressed && a.released == b.released && a.pointer == b.pointer &&
           a.pressPosition == b.pressPosition && a.escapePressed == b.escapePressed &&
           a.numberKeyPressed == b.numberKeyPressed && a.keysHeld == b.keysHeld &&
           a.keysPressed == b.keysPressed && a.stick == b.stick && sameTouches(a.touches, b.touches);
}

// Makes `store` hold `values` (a store's values()): the changes only, each written as set.
void takeValues(SettingsStore& store, const nlohmann::json& values) {
    // A copy, so deleting keys from the store cannot disturb the loop over them.
    const nlohmann::json before = store.values();
    for (const auto& [key, value] : before.items())
        if (!values.contains(key))
            store.deleteKey(key);
    // Only integers and strings are written; a value of another kind leaves its key as it was.
    for (const auto& [key, value] : values.items()) {
        if (value.is_number_integer())
            store.setInt(key, value.get<int>());
        else if (value.is_string())
            store.setString(key, value.get<std::string>());
    }
}

// A half-written "match-1.json.tmp-7" has the extension ".tmp-7", so it fails here and is matched
// by isLeftOver() instead.
bool isRecordingFile(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    return name.starts_with("match-") && file.extension() == ".json";
}

// What a write of a recording leaves when the copy making it is killed (see writeFileAtomically).
bool isLeftOver(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    return name.starts_with("match-") && name.find(".json.tmp-") != std::string::npos;
}

// The folder itself, never a link to one, made when missing. False (and a log line) when it cannot be used.
bool ownFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // symlink_status looks at the link itself, so even a link to nothing counts as existing and no
    // folder is made in its place.
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder, error)))
        std::filesystem::create_directory(folder, error);
    // Looked up again after the attempt: what stands there now decides, so a folder another copy
    // made in between will do.
    const std::filesystem::file_status found = std::filesystem::symlink_status(folder, error);
    if (std::filesystem::is_directory(found))
        return true;
    logError("The replays are not kept: " + folder.string() +
             (std::filesystem::is_symlink(found) ? " is a link, which is not followed"
              : error                            ? " cannot be made (" + error.message() + ")"
                                                 : " is not a folder"));
    return false;
}

// A folder of this process's own for a playback's store, which never writes it.
std::filesystem::path makeScratchFolder() {
    std::error_code error;
    // mkdtemp writes the name it chose over the six X's, in place, so `pattern` holds the real
    // path afterwards. An empty path tells sceneLoading() that there is no folder.
    std::string pattern = (std::filesystem::temp_directory_path(error) / "replay-playback-XXXXXX").string();
    if (error || !::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

} // namespace

Replays::Replays(Runtime& runtime) : runtime(runtime) {}

// Removes the playback's folder only. A match still being recorded is dropped here unless finish()
// was called before.
Replays::~Replays() {
    std::error_code error;
    if (!scratchFolder.empty())
        std::filesystem::remove_all(scratchFolder, error);
}

void Replays::recordInto(std::filesystem::path into, ReplayStamp made, std::set<std::string> scenes,
                         std::function<std::string()> fingerprint) {
    // While this is empty, sceneLoading() starts no recording.
    folder = std::move(into);
    stamp = std::move(made);
    recordedScenes = std::move(scenes);
    dataFingerprint = std::move(fingerprint);
}

std::vector<std::filesystem::path> Replays::keptFiles() const {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(std::filesystem::symlink_status(folder, error)))
        return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && !entry.is_symlink() && isRecordingFile(entry.path()))
            files.push_back(entry.path());
    // The names start with the time they were made.
    std::sort(files.begin(), files.end());
    return files;
}

// Returns the seconds the game is to step by: the recorded ones during a playback, otherwise
// `realSeconds` unchanged.
double Replays::frameSeconds(double realSeconds) {
    if (played && played->started) {
        if (played->frame < played->recording.frames()) {
            if (played->frame == 0 && played->recording.firstFrameSettings.is_object())
                takeValues(runtime.settings(), played->recording.firstFrameSettings);
            const std::vector<Recording::FocusChange>& focus = played->recording.focus;
            // `frame` still counts the frames already handed out, so a change noted after frame 3
            // is told here just before frame 4.
            while (played->nextFocus < focus.size() && focus[played->nextFocus].frame <= played->frame)
                runtime.tellFocus(focus[played->nextFocus++].focused);
            // Reads entry 0 for the first frame and leaves `frame` at 1, the count that changes
            // and checkpoints are numbered by.
            const double seconds = played->recording.deltas[played->frame++];
            played->secondsPlayed += seconds;
            return seconds;
        }
        // The recorded frames are used up. The player's store comes back first, and this same
        // frame then goes on with the real seconds.
        stopPlaying();
    }
    // Decided once per frame, so frameInput() notes the hands exactly when the seconds were noted,
    // even if this frame is the last one taken.
    framesTaken = taking && takesFrames();
    if (framesTaken) {
        taking->deltas.push_back(realSeconds);
        if (sinceFinal)
            *sinceFinal += realSeconds;
    }
    return realSeconds;
}

// Needs `taking`, which callers test first. Until the final checkpoint `sinceFinal` is empty and
// only the frame limit counts.
bool Replays::takesFrames() const {
    // A microsecond of slack, so 5 s of 1/60 s frames are 300 however the sum rounds.
    return taking->frames() < Recording::mostFrames && !(sinceFinal && *sinceFinal + 1e-6 >= afterFinal);
}

void Replays::frameInput(InputState& input) {
    if (played && played->started) {
        const std::vector<Recording::Change>& changes = played->recording.changes;
        // An input holds until the next change: with changes at frames 1 and 40, frames 1 to 39
        // all get the first.
        while (played->nextChange < changes.size() && changes[played->nextChange].frame <= played->frame) {
            played->input = changes[played->nextChange].input;
            played->screen = changes[played->nextChange].screen;
            ++played->nextChange;
        }
        // The real hands and view size are set aside before the recorded ones replace them.
        viewer = input;
        viewerScreen = runtime.screenSize();
        input = played->input;
        runtime.setScreenSize(played->screen);
        return;
    }
    if (!framesTaken)
        return;
    // frameSeconds() has already added this frame's entry, so the first frame is 1.
    const std::uint64_t frame = taking->frames();
    const Vec2 screen = runtime.screenSize();
    // The first frame writes an entry even with idle hands, as `lastScreen` may still be from an
    // earlier match and playback needs a size to start from.
    if (taking->changes.empty() || !sameInput(input, lastInput) || screen != lastScreen)
        taking->changes.push_back({frame, input, screen});
    lastInput = input;
    lastScreen = screen;
    // A key that went down may click a focused button as a press does.
    if (input.pressed || input.keysPressed != 0 || input.numberKeyPressed != 0)
        lastPress = frame;
}

void Replays::checkpoint(const nlohmann::json& facts) {
    if (played && played->started) {
        const std::vector<Recording::Checkpoint>& marks = played->recording.checkpoints;
        // The place moves on even after a difference, so it counts the marks reached, and can pass
        // the number recorded.
        const std::size_t index = played->nextCheckpoint++;
        if (differed)
            return;
        // Tested first, because the next branch reads marks[index]. Frame and facts must both
        // agree: the same facts at frame 121 instead of 120 are a difference.
        if (index >= marks.size())
            differed = "at frame " + std::to_string(played->frame) + " it reached " + facts.dump() +
                       ", which the match never did";
        else if (marks[index].frame != played->frame || marks[index].facts != facts)
            differed = "at frame " + std::to_string(played->frame) + " it reached " + facts.dump() +
                       " where the match reached " + marks[index].facts.dump() + " at frame " +
                       std::to_string(marks[index].frame);
        if (differed)
            logError("The replay went its own way: " + *differed);
        else
            ++met;
        return;
    }
    if (taking && takesFrames()) {
        taking->checkpoints.push_back({taking->frames(), facts});
        lastCheckpoint = taking->frames();
    }
}

bool Replays::focusChanged(bool focused) {
    if (played)
        return false;
    // Numbered by the frames taken so far, which is how frameSeconds() finds its place between two
    // frames again.
    if (taking && takesFrames())
        taking->focus.push_back({taking->frames(), focused});
    return true;
}

void Replays::setSpeed(int framesPerShown) {
    // Anything but 2 or 4 falls back to 1, so 3 gives 1.
    if (played)
        played->speed = framesPerShown == 2 || framesPerShown == 4 ? framesPerShown : 1;
}

void Replays::skipToEnd() {
    if (played && played->started)
        played->skipping = true;
}

void Replays::finalCheckpoint(const nlohmann::json& facts) {
    checkpoint(facts);
    // Only the first final checkpoint starts the count; a later one does not lengthen the
    // recording.
    if (taking && !sinceFinal)
        sinceFinal = 0.0;
}

// `realStore` is set only while the runtime has been switched to the playback's store.
SettingsStore& Replays::playersSettings() { return realStore ? *realStore : runtime.settings(); }

nlohmann::json Replays::playbackSettings() const { return scratch ? scratch->values() : scratchEnded; }

std::optional<Recording> Replays::latest() const {
    if (!taking)
        return lastFinished;
    // Cuts a copy, so the match itself goes on being recorded whole.
    Recording now = *taking;
    now.cutAt(cutBefore());
    return now;
}

// The number of frames to keep. With the latest press at 500 and the latest checkpoint at 480 it
// is 499; with the press at 470, or in the checkpoint's own frame, nothing is cut.
std::uint64_t Replays::cutBefore() const {
    // The press that left the match belongs to the next thing the player did, not to the match.
    return lastPress > lastCheckpoint ? lastPress - 1 : taking->frames();
}

void Replays::finish() {
    // Kept whole, the latest press included, unlike a match ended by a scene load or by watch().
    if (taking)
        endRecording(false);
}

void Replays::watch(Recording recording) {
    if (taking)
        endRecording(true);
    // Comes before the resets below, since stopping may itself set `differed` and `scratchEnded`
    // for the old playback.
    if (played)
        stopPlaying();
    differed.reset();
    met = 0;
    scratchEnded = nullptr;
    played = Playback{};
    played->recording = std::move(recording);
    for (const double seconds : played->recording.deltas)
        played->secondsInAll += seconds;
}

void Replays::sceneLoading(const std::string& name) {
    if (played && !played->started && name == played->recording.scene) {
        scratchFolder = makeScratchFolder();
        if (scratchFolder.empty()) {
            // Played over the player's store, it would pay the player.
            differed = "it could not start: there is no temporary folder for its store";
            logError("The replay went its own way: " + *differed);
            played.reset();
            return;
        }
        scratch = std::make_unique<SettingsStore>(scratchFolder);
        // Held in memory: nothing of a playback's ever reaches a disk, and its texts stay as recorded.
        scratch->deferWrites();
        takeValues(*scratch, played->recording.settings);
        // Noted before the switch; afterwards runtime.settings() would give the playback's store.
        realStore = &runtime.settings();
        runtime.useSettings(*scratch);
        // Seeded at the same point of the load as when recording, so numbers drawn while the scene
        // is built repeat as well.
        runtime.randomEngine().seed(played->recording.seed);
        played->started = true;
        viewer = InputState{};
        if (startCall)
            startCall();
        return;
    }
    // Any further load ends a started playback, even one of the same scene. The player's store is
    // then back before its values are noted for a new recording below.
    if (played && played->started)
        stopPlaying();
    if (taking)
        endRecording(true);
    if (folder.empty() || !recordedScenes.contains(name))
        return;
    // A number drawn from the running source becomes the new seed, so the match's whole sequence
    // follows from one value that can be stored.
    const std::uint64_t seed = runtime.randomEngine()();
    runtime.randomEngine().seed(seed);
    // The exchange empties the function, so it runs once; later recordings reuse the result held
    // in `stamp`.
    if (dataFingerprint)
        stamp.data = std::exchange(dataFingerprint, nullptr)();
    taking = Recording{};
    taking->stamp = stamp;
    taking->scene = name;
    taking->seed = seed;
    taking->settings = runtime.settings().values();
    for (const std::string& key : unrecordedKeys)
        taking->settings.erase(key);
    taking->notes = runNotes;
    lastPress = 0;
    lastCheckpoint = 0;
    sinceFinal.reset();
    lastInput = InputState{};
}

void Replays::endRecording(bool cutAtClick) {
    // Worked out before the move, as cutBefore() reads `taking`.
    const std::uint64_t cut = cutBefore();
    Recording done = std::move(*taking);
    taking.reset();
    if (cutAtClick)
        done.cutAt(cut);
    // A match without frames leaves no file, and `lastFinished` stays the one before it.
    if (done.frames() == 0)
        return;
    keep(done);
    // Set whether or not the file could be written, so latest() still has the match.
    lastFinished = std::move(done);
}

void Replays::keep(const Recording& recording) {
    if (folder.empty() || !ownFolder(folder))
        return;
    // Under the lock no other copy is writing here: a temporary file is what a killed one left, and a name
    // not taken now stays this copy's.
    const FolderLock lock{folder};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (isLeftOver(entry.path()))
            std::filesystem::remove(entry.path(), error);
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    std::filesystem::path file;
    // The time is fixed for the loop and the counter alone changes the name until a free one is
    // found. Padding the time with zeros makes sorting by name sort by time, which keptFiles()
    // needs.
    do {
        char name[64];
        std::snprintf(name, sizeof name, "match-%014lld-%03d.json", static_cast<long long>(now),
                      filesWritten++ % 1000);
        file = folder / name;
    } while (std::filesystem::exists(std::filesystem::symlink_status(file, error)));
    // When the write fails, no older recording is removed to make room.
    if (!recording.save(file))
        return;
    std::vector<std::filesystem::path> files = keptFiles();
    // With 12 files and 10 kept, the oldest two go. Adding instead of subtracting keeps the
    // unsigned sum right when there are fewer than 10.
    for (std::size_t i = 0; i + kept < files.size(); ++i)
        std::filesystem::remove(files[i], error);
}

void Replays::stopPlaying() {
    if (!played)
        return;
    if (played->started) {
        const std::size_t missing = played->recording.checkpoints.size() - played->nextCheckpoint;
        // `missing` means something only inside this test: when more marks were reached than
        // recorded, the unsigned subtraction wraps.
        if (!differed && played->nextCheckpoint < played->recording.checkpoints.size()) {
            differed = "it ended before " + std::to_string(missing) + " of the match's marks, the first " +
                       played->recording.checkpoints[played->nextCheckpoint].facts.dump();
            logError("The replay went its own way: " + *differed);
        }
        // The runtime must let go of the playback's store before that is destroyed below.
        if (realStore)
            runtime.useSettings(*realStore);
    }
    played.reset();
    // The last chance to copy the values, which playbackSettings() gives out from then on.
    if (scratch)
        scratchEnded = scratch->values();
    scratch.reset();
    std::error_code error;
    if (!scratchFolder.empty())
        std::filesystem::remove_all(scratchFolder, error);
    scratchFolder.clear();
    realStore = nullptr;
}

} // namespace engine
