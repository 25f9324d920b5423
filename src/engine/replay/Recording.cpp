/*
 * Turns a recording into checksummed text and back, and keeps that text in a file. serialise dumps
 * the recording as JSON and puts that text, as a string, into an outer object beside its checksum.
 * parse checks the outer object, the checksum, the format and the versions, in that order, before
 * it reads the recording's fields. The helpers for changes, points and seconds come in pairs, one
 * writing and one reading, so a key or array position changed in one has to change in the other.
 */
#include "engine/replay/Recording.h"

#include "engine/AtomicFile.h"
#include "engine/Log.h"

#include <iomanip>
#include <sstream>

namespace engine {

namespace {

constexpr const char* formatName = "longdraw-replay";
constexpr int formatVersion = 1;
// A recording of a long windowed match is some hundred kilobytes; anything far larger is not ours.
constexpr std::size_t largestFile = 64u << 20;

using nlohmann::json;

std::string checksumOf(const std::string& text) {
    // FNV-1a: enough to tell a file that was cut short or edited by hand from one we wrote.
    std::uint64_t hash = 14695981039346656037ull;
    // Bytes are taken as unsigned: where char is signed, one above 127 would be sign-extended to
    // 64 bits and give another hash for the same text.
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // The hash is padded to 16 digits, so 0xab reads 00000000000000ab.
    std::ostringstream hex;
    hex << std::hex << std::setw(16) << std::setfill('0') << hash;
    return hex.str();
}

json pointOf(Vec2 point) { return json::array({point.x, point.y}); }

Vec2 pointFrom(const json& value) { return {value.at(0).get<float>(), value.at(1).get<float>()}; }

json changeToJson(const Recording::Change& change) {
    const InputState& in = change.input;
    json touches = json::array();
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
    // The key is left out when there is no press position, and changeFromJson takes its absence
    // for that.
    if (in.pressPosition)
        value["pressAt"] = pointOf(*in.pressPosition);
    return value;
}

// A missing key or a value of the wrong type throws a json exception here, which parse turns into
// a ReplayError.
Recording::Change changeFromJson(const json& value) {
    Recording::Change change;
    change.frame = value.at("frame").get<std::uint64_t>();
    InputState& in = change.input;
    in.held = value.at("held").get<bool>();
    in.pressed = value.at("pressed").get<bool>();
    in.released = value.at("released").get<bool>();
    in.pointer = pointFrom(value.at("pointer"));
    in.escapePressed = value.at("escape").get<bool>();
    in.numberKeyPressed = value.at("numberKey").get<int>();
    in.keysHeld = value.at("keysHeld").get<std::uint32_t>();
    in.keysPressed = value.at("keysPressed").get<std::uint32_t>();
    in.stick = pointFrom(value.at("stick"));
    if (value.contains("pressAt"))
        in.pressPosition = pointFrom(value.at("pressAt"));
    for (const json& touch : value.at("touches"))
        in.touches.push_back({touch.at(0).get<int>(),
                              {touch.at(1).get<float>(), touch.at(2).get<float>()},
                              static_cast<TouchPhase>(touch.at(3).get<int>())});
    change.screen = pointFrom(value.at("screen"));
    return change;
}

// Runs of equal seconds, so a headless match of fixed frames is a line.
json deltasToJson(const std::vector<double>& deltas) {
    // A run is the seconds and how many frames in a row had them: 0.5, 0.5, 0.25 becomes
    // [[0.5,2],[0.25,1]]. Only exactly equal values are joined, so no frame's time is rounded.
    json runs = json::array();
    for (std::size_t i = 0; i < deltas.size();) {
        std::size_t j = i;
        while (j < deltas.size() && deltas[j] == deltas[i])
            ++j;
        runs.push_back(json::array({deltas[i], j - i}));
        i = j;
    }
    return runs;
}

std::vector<double> deltasFromJson(const json& runs) {
    std::vector<double> deltas;
    for (const json& run : runs) {
        const double seconds = run.at(0).get<double>();
        const auto count = run.at(1).get<std::uint64_t>();
        // Written as a negation so that NaN, which fails the >= test, is refused too. The count is
        // checked before the insert, since a few digits in the file could ask for a huge
        // allocation; a run may hold up to 67108864 frames.
        if (!(seconds >= 0) || count > largestFile)
            throw json::other_error::create(501, "a frame's seconds are out of range", &run);
        deltas.insert(deltas.end(), count, seconds);
    }
    return deltas;
}

} // namespace

void Recording::cutAt(std::uint64_t frames) {
    // Without this return, resize would add frames of zero seconds when more are asked for than
    // there are.
    if (frames >= deltas.size())
        return;
    deltas.resize(frames);
    // Frames count from 1, so frame n belongs to deltas[n - 1]: after cutAt(3) the changes and
    // checkpoints of frame 3 stay and those of frame 4 go.
    std::erase_if(changes, [frames](const Change& change) { return change.frame > frames; });
    std::erase_if(checkpoints, [frames](const Checkpoint& mark) { return mark.frame > frames; });
}

std::string Recording::serialise() const {
    json changed = json::array();
    for (const Change& change : changes)
        changed.push_back(changeToJson(change));
    json marks = json::array();
    for (const Checkpoint& mark : checkpoints)
        marks.push_back({{"frame", mark.frame}, {"facts", mark.facts}});
    json body{{"format", formatName}, {"formatVersion", formatVersion},
              {"version", version},   {"scene", scene},
              {"seed", seed},         {"settings", settings},
              {"frames", frames()},   {"deltas", deltasToJson(deltas)},
              {"input", changed},     {"checkpoints", marks},
              {"notes", notes}};
    if (firstFrameSettings.is_object())
        body["firstFrameSettings"] = firstFrameSettings;
    // The checksum covers these exact bytes, and they are stored as a string, so parse can check
    // them without depending on how JSON is laid out when dumped again.
    const std::string text = body.dump();
    return json{{"checksum", checksumOf(text)}, {"recording", text}}.dump() + "\n";
}

Recording Recording::parse(std::string_view text, std::string_view expectedVersion,
                           const std::string& source) {
    const auto damaged = [&source](const std::string& why) {
        return ReplayError("the replay " + source + " is damaged (" + why + ")");
    };
    const json outer = json::parse(text, nullptr, false);
    // The parse above does not throw; bad JSON arrives as a discarded value. The order of the
    // tests matters: operator[] on a const object needs the key to exist, which contains settles
    // first.
    if (outer.is_discarded() || !outer.is_object() || !outer.contains("recording") ||
        !outer["recording"].is_string() || !outer.contains("checksum"))
        throw damaged("not a replay file");
    const std::string& inner = outer["recording"].get_ref<const std::string&>();
    if (outer["checksum"] != checksumOf(inner))
        throw damaged("its checksum does not match");
    const json body = json::parse(inner, nullptr, false);
    if (body.is_discarded() || !body.is_object() || body.value("format", "") != formatName)
        throw damaged("not a replay file");
    // Tested before the fields are read, so a recording of another version is reported as that and
    // not as damage.
    if (body.value("formatVersion", 0) != formatVersion || body.value("version", "") != expectedVersion)
        throw ReplayError("the replay " + source + " was recorded by version " +
                          body.value("version", std::string{"unknown"}) + "; this is version " +
                          std::string{expectedVersion});
    // The ReplayErrors made by damaged in this block are not json exceptions, so they pass the
    // handler below and keep their own message.
    try {
        Recording recording;
        recording.version = body.at("version").get<std::string>();
        recording.scene = body.at("scene").get<std::string>();
        recording.seed = body.at("seed").get<std::uint64_t>();
        recording.settings = body.at("settings");
        if (!recording.settings.is_object())
            throw damaged("its settings are not an object");
        if (body.contains("firstFrameSettings")) {
            recording.firstFrameSettings = body.at("firstFrameSettings");
            if (!recording.firstFrameSettings.is_object())
                throw damaged("its first frame's settings are not an object");
        }
        recording.deltas = deltasFromJson(body.at("deltas"));
        if (recording.deltas.size() != body.at("frames").get<std::uint64_t>())
            throw damaged("its frame count does not match its frames");
        for (const json& change : body.at("input"))
            recording.changes.push_back(changeFromJson(change));
        // Notes may be absent and are then an empty object; the keys read with at() are required.
        recording.notes = body.value("notes", json::object());
        for (const json& mark : body.at("checkpoints"))
            recording.checkpoints.push_back({mark.at("frame").get<std::uint64_t>(), mark.at("facts")});
        return recording;
    } catch (const json::exception& error) {
        throw damaged(error.what());
    }
}

bool Recording::save(const std::filesystem::path& file) const {
    if (const auto failed = writeFileAtomically(file, serialise())) {
        logError("Could not keep the replay " + file.string() + ": " + failed->message());
        return false;
    }
    return true;
}

Recording Recording::load(const std::filesystem::path& file, std::string_view expectedVersion) {
    ReadProblem problem;
    const std::optional<std::string> text = readRegularFile(file, problem, largestFile);
    if (!text)
        throw ReplayError("cannot read the replay " + file.string() +
                          (problem.missing ? ": there is no such file" : " (it " + problem.text + ")"));
    return parse(*text, expectedVersion, file.string());
}

} // namespace engine
