/*
 * Turns a recording into the text of a replay file and back. Writing gathers everything into a
 * JSON body with its texts escaped, then seals that body, as one string, beside its checksum.
 * Reading goes the other way: the checksum is verified, then the format and the version, and only
 * then is the body taken apart by small readers that each check type and range. Those readers
 * throw Malformed, which parse turns into a ReplayError naming the source, so a caller sees one
 * kind of error for a bad file.
 */
#include "engine/replay/Recording.h"

#include "engine/AtomicFile.h"
#include "engine/Fnv1a.h"
#include "engine/Log.h"
#include "engine/replay/RawTexts.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <utility>

namespace engine {

namespace {

// 2: texts of any bytes (see RawTexts.h) and the build's and data's fingerprints.
constexpr int formatVersion = 2;
// A recording of a long windowed match is some megabytes; anything far larger is not ours.
constexpr std::size_t largestFile = 64u << 20;

using nlohmann::json;

// What is wrong with a recording's body, said as the end of "the replay F is damaged (...)".
class Malformed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string checksumOf(std::string_view text) {
    // Enough to tell a file that was cut short or edited by hand from one we wrote.
    Fnv1a hash;
    hash.add(text);
    std::ostringstream hex;
    // Padded to 16 digits, as parse compares checksums as texts and a dropped leading zero would
    // make them differ.
    hex << std::hex << std::setw(16) << std::setfill('0') << hash.value();
    return hex.str();
}

// The check is needed before the lookup: on a const object, operator[] with a key that is not
// there is undefined. The reference points into `object`, which must outlive it.
const json& member(const json& object, const char* name, const char* of) {
    if (!object.is_object() || !object.contains(name))
        throw Malformed(std::string{of} + " has no " + name);
    return object[name];
}

// The unsigned case comes first because is_number_integer is true for unsigned numbers as well,
// and one of 2^63 or more would turn negative if read as signed. 3000000000 fits a uint32 but not
// an int32; 5.0 is stored as a floating number and fits neither.
template <typename T> bool fits(const json& value) {
    return value.is_number_unsigned()  ? std::in_range<T>(value.get<std::uint64_t>())
           : value.is_number_integer() ? std::in_range<T>(value.get<std::int64_t>())
                                       : false;
}

template <typename T> T integer(const json& value, const char* what) {
    if (!fits<T>(value))
        throw Malformed(std::string{what} + " is not a whole number in range");
    // Reads through the same 64-bit type that fits tested, so the cast to T cannot change the
    // value.
    return static_cast<T>(value.is_number_unsigned() ? value.get<std::uint64_t>()
                                                     : value.get<std::int64_t>());
}

// Whole numbers pass as well, so a 0 written without a decimal point is accepted.
double real(const json& value, const char* what) {
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        throw Malformed(std::string{what} + " is not a number");
    return value.get<double>();
}

float realFloat(const json& value, const char* what) {
    const double number = real(value, what);
    // Tested while still a double, since converting a value outside float's range is undefined:
    // 1e39 is a fine double, but float ends near 3.4e38.
    if (std::abs(number) > std::numeric_limits<float>::max())
        throw Malformed(std::string{what} + " is out of range");
    return static_cast<float>(number);
}

bool truth(const json& value, const char* what) {
    if (!value.is_boolean())
        throw Malformed(std::string{what} + " is not true or false");
    return value.get<bool>();
}

// Returns a reference into `value`, so the JSON must outlive its use.
const std::string& text(const json& value, const char* what) {
    if (!value.is_string())
        throw Malformed(std::string{what} + " is not a text");
    return value.get_ref<const std::string&>();
}

// Hands the same value back, so the check can stand inside a loop's header; object does likewise.
const json& list(const json& value, const char* what) {
    if (!value.is_array())
        throw Malformed(std::string{what} + " is not a list");
    return value;
}

const json& object(const json& value, const char* what) {
    if (!value.is_object())
        throw Malformed(std::string{what} + " is not an object");
    return value;
}

// Floats widen to double exactly, and pointFrom narrows them back to the same value.
json pointOf(Vec2 point) { return json::array({point.x, point.y}); }

Vec2 pointFrom(const json& value, const char* what) {
    if (!value.is_array() || value.size() != 2)
        throw Malformed(std::string{what} + " is not a point");
    return {realFloat(value[0], what), realFloat(value[1], what)};
}

json changeToJson(const Recording::Change& change) {
    const InputState& in = change.input;
    json touches = json::array();
    // A touch is a bare list in the order finger, x, y, phase; touchFrom reads it by position, so
    // the two must change together.
    for (const Touch& touch : in.touches)
        touches.push_back(
            {touch.fingerId, touch.position.x, touch.position.y, static_cast<int>(touch.phase)});
    json value{{"frame", change.frame},
               {"held", in.held},
               {"pressed", in.pressed},
               {"released", in.released},
               {"pointer", pointOf(in.pointer)},
               {"escape", in.escapePressed},
               {"numberKey", in.numberKeyPressed},
               {"keysHeld", in.keysHeld},
               {"keysPressed", in.keysPressed},
               {"stick", pointOf(in.stick)},
               {"touches", touches},
               {"screen", pointOf(change.screen)}};
    // Written only when there is a press position. A missing "pressAt" is how changeFromJson knows
    // to leave it empty.
    if (in.pressPosition)
        value["pressAt"] = pointOf(*in.pressPosition);
    return value;
}

Touch touchFrom(const json& value) {
    if (!value.is_array() || value.size() != 4)
        throw Malformed("a touch is not a list of four");
    const int phase = integer<int>(value[3], "a touch's phase");
    // Checked as an integer before the cast, so no phase outside Began..Canceled is made. The
    // bounds rely on these being the first and last of the enum's values.
    if (phase < static_cast<int>(TouchPhase::Began) || phase > static_cast<int>(TouchPhase::Canceled))
        throw Malformed("a touch's phase is out of range");
    return {integer<int>(value[0], "a touch's finger"),
            {realFloat(value[1], "a touch's place"), realFloat(value[2], "a touch's place")},
            static_cast<TouchPhase>(phase)};
}

Recording::Change changeFromJson(const json& value) {
    // The reference return type matters: without it the lambda would return a copy, and the loop
    // over the touches would walk a list already destroyed.
    const auto field = [&value](const char* name) -> const json& { return member(value, name, "an input"); };
    Recording::Change change;
    change.frame = integer<std::uint64_t>(field("frame"), "an input's frame");
    InputState& in = change.input;
    in.held = truth(field("held"), "an input's held");
    in.pressed = truth(field("pressed"), "an input's pressed");
    in.released = truth(field("released"), "an input's released");
    in.pointer = pointFrom(field("pointer"), "an input's pointer");
    in.escapePressed = truth(field("escape"), "an input's escape");
    in.numberKeyPressed = integer<int>(field("numberKey"), "an input's number key");
    in.keysHeld = integer<std::uint32_t>(field("keysHeld"), "an input's keys");
    in.keysPressed = integer<std::uint32_t>(field("keysPressed"), "an input's keys");
    in.stick = pointFrom(field("stick"), "an input's stick");
    // The one optional field of an input; for the others, member throws when they are absent.
    if (value.contains("pressAt"))
        in.pressPosition = pointFrom(value["pressAt"], "an input's press");
    for (const json& touch : list(field("touches"), "an input's touches"))
        in.touches.push_back(touchFrom(touch));
    change.screen = pointFrom(field("screen"), "an input's screen");
    return change;
}

// Runs of equal seconds, so a headless match of fixed frames is a line.
json deltasToJson(const std::vector<double>& deltas) {
    json runs = json::array();
    for (std::size_t i = 0; i < deltas.size();) {
        std::size_t j = i;
        // Compared exactly, not within a tolerance, so expanding the runs gives back the same
        // seconds. 0.5, 0.5, 0.5, 0.25 becomes [[0.5, 3], [0.25, 1]].
        while (j < deltas.size() && deltas[j] == deltas[i])
            ++j;
        runs.push_back(json::array({deltas[i], j - i}));
        i = j;
    }
    return runs;
}

// The frames are counted before any is made, so a few bytes cannot ask for more than a match may hold.
std::vector<double> deltasFromJson(const json& runs, std::uint64_t frames) {
    // Comes before anything else, as `frames` is the file's own claim and later bounds both the
    // sum and the memory reserved.
    if (frames > Recording::mostFrames)
        throw Malformed("it asks for " + std::to_string(frames) + " frames, more than a match may hold");
    // 64 bits wide while each run's length is held to 32, and the loop stops once past `frames`,
    // so the sum cannot wrap.
    std::uint64_t total = 0;
    for (const json& run : list(runs, "its frames")) {
        if (!run.is_array() || run.size() != 2)
            throw Malformed("a run of frames is not a pair");
        if (real(run[0], "a frame's seconds") < 0)
            throw Malformed("a frame's seconds are out of range");
        total += integer<std::uint32_t>(run[1], "a run's length");
        // Already too many: the comparison below refuses the recording, so the remaining runs need
        // no look.
        if (total > frames)
            break;
    }
    // Catches too few frames as well as too many: runs of 3 and 1 pass only when "frames" is 4.
    if (total != frames)
        throw Malformed("its frame count does not match its frames");
    std::vector<double> deltas;
    deltas.reserve(frames);
    // Each run was checked in the loop above, so the values are read here without further tests.
    for (const json& run : runs)
        deltas.insert(deltas.end(), run[1].get<std::uint64_t>(), run[0].get<double>());
    return deltas;
}

// What the store can hold: 32-bit integers and texts.
const json& settingsFrom(const json& value, const char* what) {
    // Booleans, fractions, null and nested values are refused, and so is a whole number such as
    // 3000000000 that needs more than 32 bits.
    for (const auto& [key, item] : object(value, what).items())
        if (!item.is_string() && !fits<std::int32_t>(item))
            throw Malformed(std::string{what} + " hold a value that is neither a 32-bit integer nor a text");
    return value;
}

// `version` is the file's format version, not the program version kept in the stamp. Fields read
// through `field` must be there; those looked up with contains may be missing and then keep their
// defaults. The stamp's format is left for parse to fill in.
Recording bodyFrom(const json& body, int version) {
    const auto field = [&body](const char* name) -> const json& { return member(body, name, "it"); };
    // Older recordings could hold valid UTF-8 only, so none of their texts was escaped.
    const auto texts = [version](const json& value) { return version >= 2 ? unescapeTexts(value) : value; };
    Recording recording;
    recording.stamp.version = text(field("version"), "its version");
    // Format 1 has neither field, so asking for them would make each such recording look damaged.
    if (version >= 2) {
        recording.stamp.build = text(field("build"), "its build");
        recording.stamp.data = text(field("data"), "its data");
    }
    // The type is checked first, so that a scene that is not a text is reported by name instead of
    // as a failed conversion.
    recording.scene = texts(text(field("scene"), "its scene")).get<std::string>();
    recording.seed = integer<std::uint64_t>(field("seed"), "its seed");
    // Checked before unescaping, which changes what the texts hold but not the type of any value.
    recording.settings = texts(settingsFrom(field("settings"), "its settings"));
    if (body.contains("firstFrameSettings"))
        recording.firstFrameSettings =
            texts(settingsFrom(body["firstFrameSettings"], "its first frame's settings"));
    // The frame count is stored apart from the runs, so that deltasFromJson can check one against
    // the other.
    recording.deltas = deltasFromJson(field("deltas"), integer<std::uint64_t>(field("frames"), "its frames"));
    for (const json& change : list(field("input"), "its input"))
        recording.changes.push_back(changeFromJson(change));
    if (body.contains("notes"))
        recording.notes = texts(object(body["notes"], "its notes"));
    for (const json& mark : list(field("checkpoints"), "its checkpoints"))
        recording.checkpoints.push_back(
            {integer<std::uint64_t>(member(mark, "frame", "a checkpoint"), "a checkpoint's frame"),
             texts(member(mark, "facts", "a checkpoint"))});
    // Older recordings kept no focus changes.
    if (body.contains("focus"))
        for (const json& change : list(body["focus"], "its focus changes")) {
            if (!change.is_array() || change.size() != 2)
                throw Malformed("a focus change is not a pair");
            recording.focus.push_back({integer<std::uint64_t>(change[0], "a focus change's frame"),
                                       truth(change[1], "a focus change")});
        }
    return recording;
}

} // namespace

// Shortens the recording to its first `frames` frames and does nothing when it is no longer than
// that. Input changes and checkpoints numbered exactly `frames` stay, while focus changes with
// that number go: cut at 100, the deltas 0..99 remain, with input and checkpoints up to 100 and
// focus changes up to 99.
void Recording::cutAt(std::uint64_t frames) {
    if (frames >= deltas.size())
        return;
    deltas.resize(frames);
    std::erase_if(changes, [frames](const Change& change) { return change.frame > frames; });
    std::erase_if(checkpoints, [frames](const Checkpoint& mark) { return mark.frame > frames; });
    std::erase_if(focus, [frames](const FocusChange& change) { return change.frame >= frames; });
}

std::string Recording::serialise() const {
    json changed = json::array();
    for (const Change& change : changes)
        changed.push_back(changeToJson(change));
    json marks = json::array();
    for (const Checkpoint& mark : checkpoints)
        marks.push_back({{"frame", mark.frame}, {"facts", escapeTexts(mark.facts)}});
    json focused = json::array();
    for (const FocusChange& change : focus)
        focused.push_back({change.frame, change.focused});
    // Texts have to be escaped by this point, as dump throws on a string that is not valid UTF-8.
    // A field added here needs its counterpart in bodyFrom, and has to be optional there, or tied
    // to a higher format version, if older files are still to be read.
    json body{{"format", escapeTexts(stamp.format)},
              {"formatVersion", formatVersion},
              {"version", escapeTexts(stamp.version)},
              {"build", escapeTexts(stamp.build)},
              {"data", escapeTexts(stamp.data)},
              {"scene", escapeTexts(scene)},
              {"seed", seed},
              {"settings", escapeTexts(settings)},
              {"frames", frames()},
              {"deltas", deltasToJson(deltas)},
              {"input", changed},
              {"checkpoints", marks},
              {"focus", focused},
              {"notes", escapeTexts(notes)}};
    // Left out unless it is an object; bodyFrom then leaves the member at its default.
    if (firstFrameSettings.is_object())
        body["firstFrameSettings"] = escapeTexts(firstFrameSettings);
    return seal(body.dump());
}

// The body goes in as a JSON string, not as a nested object, so parse hashes the same characters
// that were hashed here. Nested, it would have to be dumped again first, and the check would hang
// on the dump coming out identical.
std::string Recording::seal(std::string_view body) {
    // Bytes that are not UTF-8 are written replaced, so their checksum no longer matches and they are
    // refused.
    return json{{"checksum", checksumOf(body)}, {"recording", body}}.dump(-1, ' ', false,
                                                                          json::error_handler_t::replace) +
           "\n";
}

// The order of the checks decides which message a user gets. Format and version are judged before
// the body is read, so a recording made by another version is reported as that and not as damaged.
// `source` is used in the messages only.
Recording Recording::parse(std::string_view fileText, const ReplayStamp& expected,
                           const std::string& source) {
    const auto damaged = [&source](const std::string& why) {
        return ReplayError("the replay " + source + " is damaged (" + why + ")");
    };
    // With exceptions turned off, bad JSON gives a discarded value, which the next test catches.
    const json outer = json::parse(fileText, nullptr, false);
    if (outer.is_discarded() || !outer.is_object() || !outer.contains("recording") ||
        !outer["recording"].is_string() || !outer.contains("checksum"))
        throw damaged("not a replay file");
    const std::string& inner = outer["recording"].get_ref<const std::string&>();
    // Comparing as JSON also covers a checksum that is not a string: it is simply unequal.
    if (outer["checksum"] != checksumOf(inner))
        throw damaged("its checksum does not match");
    const json body = json::parse(inner, nullptr, false);
    const auto textOr = [&body](const char* name, std::string otherwise) {
        return body.contains(name) && body[name].is_string() ? body[name].get<std::string>() : otherwise;
    };
    // is_discarded and is_object come first, so textOr looks only into a real object.
    if (body.is_discarded() || !body.is_object() || textOr("format", "") != expected.format)
        throw damaged("not a replay file");
    // A missing version becomes null, which fits refuses, so it ends as format 0 below.
    const json& version = body.contains("formatVersion") ? body["formatVersion"] : json{};
    // 0 stands for a format that cannot be read. Whole numbers from 1 to formatVersion are kept;
    // 3, -1 or the text "2" give 0.
    const int format = fits<int>(version) && version.get<int>() >= 1 && version.get<int>() <= formatVersion
                           ? version.get<int>()
                           : 0;
    if (format == 0)
        throw ReplayError("the replay " + source + " is of a replay format this version cannot read");
    const std::string madeBy = textOr("version", "unknown");
    // An exact match, so a recording from a newer version is refused just as one from an older
    // version is.
    if (madeBy != expected.version)
        throw ReplayError("the replay " + source + " was recorded by version " + madeBy +
                          "; this is version " + expected.version);
    // Malformed and the JSON library's own exceptions both come out as "damaged". The ReplayErrors
    // thrown in here match neither handler and reach the caller with their own words.
    try {
        Recording recording = bodyFrom(body, format);
        recording.stamp.format = expected.format;
        // Format 1 carries no fingerprints, so for those recordings the version check above has to
        // be enough.
        if (format >= 2 && recording.stamp.build != expected.build)
            throw ReplayError("the replay " + source + " was recorded by another build of version " + madeBy +
                              "; it plays only in the build that made it");
        if (format >= 2 && recording.stamp.data != expected.data)
            throw ReplayError(
                "the replay " + source +
                " was recorded over other game data; it plays only over the data it was made with");
        return recording;
    } catch (const Malformed& error) {
        throw damaged(error.what());
    } catch (const json::exception& error) {
        throw damaged(error.what());
    }
}

// A failure is logged and returned as false, not thrown, unlike in load.
bool Recording::save(const std::filesystem::path& file) const {
    if (const auto failed = writeFileAtomically(file, serialise())) {
        logError("Could not keep the replay " + file.string() + ": " + failed->message());
        return false;
    }
    return true;
}

Recording Recording::load(const std::filesystem::path& file, const ReplayStamp& expected) {
    ReadProblem problem;
    // The size limit is passed to the read itself, so a file over it is turned away before any
    // parsing.
    const std::optional<std::string> text = readRegularFile(file, problem, largestFile);
    if (!text)
        throw ReplayError("cannot read the replay " + file.string() +
                          (problem.missing ? ": there is no such file" : " (it " + problem.text + ")"));
    // The file's path becomes the `source` that parse names in its errors.
    return parse(*text, expected, file.string());
}

} // namespace engine
