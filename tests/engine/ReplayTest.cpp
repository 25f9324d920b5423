/*
 * Checks that a recorded match survives its file unchanged, that a damaged or foreign file is
 * refused with one clear line, and that a playback repeats the match frame by frame. The first
 * tests work on a hand-built recording alone. The later ones drive a headless runtime: loading a
 * recorded scene starts a match, each frame adds its seconds and hands, a checkpoint marks the
 * facts, and the latest recording is handed to watch() before its scene is loaded again. From that
 * load on, the runtime's clock, input, draws and store come from the recording until its frames
 * run out.
 */
#include "ReplayFiles.h"
#include "RuntimeFixture.h"
#include "TestComponents.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ScriptedInput.h"
#include "engine/replay/Recording.h"
#include "engine/replay/Replays.h"

#include <fstream>
#include <unistd.h>

using engine::Recording;
using engine::ReplayError;

namespace {

// sample() carries this stamp and the loads expect it, so a refusal over version, build or data
// comes from a test that changed that one part.
const engine::ReplayStamp stamp{.format = "test-replay", .version = "1.2.3", .build = "b7", .data = "d9"};

// A recording with a value in each part a file must carry. The seed is above the signed 64-bit
// range, and a double would round it to 2^64, so a reader that goes through either type would lose
// it.
Recording sample() {
    Recording made;
    made.stamp = stamp;
    made.scene = "First";
    made.seed = 18446744073709551557ull;
    made.settings = {{"Coins", 40}, {"Name", "Ann"}};
    made.firstFrameSettings = {{"Coins", 40}, {"Level", 3}};
    // Five frames. In the file equal neighbours are a run of seconds and count, so the first three
    // share one run. The 0.0213 must stay: the damage test searches the text for it, and replace()
    // throws when find() comes back with npos.
    made.deltas = {1.0 / 60, 1.0 / 60, 1.0 / 60, 0.0213, 1.0 / 3};
    engine::InputState hand;
    hand.held = hand.pressed = true;
    hand.pointer = {613.25f, 87.5f};
    hand.numberKeyPressed = 4;
    // Differs from the pointer on purpose, so that a reader that mixed up the two positions would
    // fail the comparison.
    hand.pressPosition = engine::Vec2{600.5f, 90};
    // Up is held but not pressed, so the two key sets differ and cannot stand in for each other.
    hand.keysHeld = engine::InputState::bit(engine::Key::Up) | engine::InputState::bit(engine::Key::Submit);
    hand.keysPressed = engine::InputState::bit(engine::Key::Submit);
    hand.stick = {-0.25f, 0.75f};
    hand.touches.push_back({1, {613.25f, 87.5f}, engine::TouchPhase::Moved});
    // The order matters: the edits below reach for input[1] and its first touch, so the change
    // that holds the full hand has to come second.
    made.changes.push_back({1, engine::InputState{}, {1280, 720}});
    made.changes.push_back({3, hand, {1280, 720}});
    made.checkpoints.push_back({4, {{"round", 1}, {"x", 17.25}}});
    made.notes = {{"botClosedAds", true}};
    return made;
}

// Compares with exact equality, floats and doubles too, since a replay that is off by one bit may
// drift. It has to return void, because a failed ASSERT leaves the function with a plain return.
void expectSame(const Recording& a, const Recording& b) {
    EXPECT_EQ(a.stamp.version, b.stamp.version);
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.settings, b.settings);
    EXPECT_EQ(a.firstFrameSettings, b.firstFrameSettings);
    EXPECT_EQ(a.deltas, b.deltas);
    // An ASSERT rather than an EXPECT: the loop indexes both lists by the length of the first.
    ASSERT_EQ(a.changes.size(), b.changes.size());
    for (std::size_t i = 0; i < a.changes.size(); ++i) {
        const auto &x = a.changes[i], &y = b.changes[i];
        EXPECT_EQ(x.frame, y.frame);
        EXPECT_EQ(x.screen, y.screen);
        EXPECT_EQ(x.input.held, y.input.held);
        EXPECT_EQ(x.input.pressed, y.input.pressed);
        EXPECT_EQ(x.input.pointer, y.input.pointer);
        EXPECT_EQ(x.input.numberKeyPressed, y.input.numberKeyPressed);
        EXPECT_EQ(x.input.pressPosition, y.input.pressPosition);
        EXPECT_EQ(x.input.keysHeld, y.input.keysHeld);
        EXPECT_EQ(x.input.keysPressed, y.input.keysPressed);
        EXPECT_EQ(x.input.stick, y.input.stick);
        ASSERT_EQ(x.input.touches.size(), y.input.touches.size());
        for (std::size_t t = 0; t < x.input.touches.size(); ++t) {
            EXPECT_EQ(x.input.touches[t].position, y.input.touches[t].position);
            EXPECT_EQ(x.input.touches[t].phase, y.input.touches[t].phase);
        }
    }
    ASSERT_EQ(a.checkpoints.size(), b.checkpoints.size());
    // Reads the first checkpoint of both, so a recording given to this helper must hold at least
    // one, as sample() does.
    EXPECT_EQ(a.checkpoints[0].facts, b.checkpoints[0].facts);
    EXPECT_EQ(a.notes, b.notes);
}

} // namespace

TEST(Recording, ComesBackFromItsFileBitForBit) {
    const std::filesystem::path file = testFolder() / "match.json";
    ASSERT_TRUE(sample().save(file));
    expectSame(Recording::load(file, stamp), sample());
}

// One way to spoil a good file. The change takes its text by value, so each row starts from the
// undamaged file, and it is a plain function pointer, so its lambda may capture nothing.
struct Damage {
    const char* what;
    std::string (*change)(std::string);
    const char* said;
};

TEST(Recording, ADamagedOrForeignFileIsRefusedWithALineThatSaysWhy) {
    const std::string good = sample().serialise();
    // The changed digit leaves the length and the JSON intact, so only the checksum can tell. The
    // other rows fail earlier, as texts that are no replay at all.
    const std::vector<Damage> damages{
        {"one digit changed", [](std::string t) { return t.replace(t.find("0.0213"), 6, "0.0214"); },
         "its checksum does not match"},
        {"cut short", [](std::string t) { return t.substr(0, t.size() / 2); }, "not a replay file"},
        {"empty", [](std::string) { return std::string{}; }, "not a replay file"},
        {"another JSON file", [](std::string) { return std::string{R"({"PlayerCoins": 3})"}; },
         "not a replay file"},
    };
    for (const Damage& damage : damages) {
        try {
            // A parse that returns has accepted the damage, and the next line fails the test. Only
            // ReplayError is caught, so another exception type escaping from the parser fails it
            // too.
            Recording::parse(damage.change(good), stamp, "m.json");
            ADD_FAILURE() << damage.what << " was played";
        } catch (const ReplayError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("the replay m.json is damaged")) << damage.what;
            EXPECT_THAT(error.what(), testing::HasSubstr(damage.said)) << damage.what;
        }
    }
    try {
        // The text is undamaged and the stamp differs in the version alone, so the whole message
        // can be compared, with the recorded version first and the running one second.
        Recording::parse(good, {.format = "test-replay", .version = "1.3.0", .build = "b7", .data = "d9"},
                         "m.json");
        ADD_FAILURE() << "another version's recording was played";
    } catch (const ReplayError& error) {
        EXPECT_STREQ(error.what(), "the replay m.json was recorded by version 1.2.3; this is version 1.3.0");
    }
    // A file that does not exist ends in the same exception type, so a caller needs one catch for
    // both.
    EXPECT_THROW(Recording::load(testFolder() / "none.json", stamp), ReplayError);
}

// One edit of the parsed body, made in place, with a part of the line that must refuse it. The
// caller hands over a copy.
struct Edit {
    const char* what;
    void (*change)(nlohmann::json& body);
    const char* said;
};

// Files sealed with a matching checksum, so what they ask for is what must be refused: in one line that
// names the file, before anything is allocated for it.
TEST(Recording, AFileThatAsksForTooMuchOrHoldsTheWrongTypesIsRefusedInOneLine) {
    using nlohmann::json;
    const json good = replayBody(sample().serialise());
    const std::vector<Edit> edits{
        {"half a billion frames in a run",
         [](json& b) {
             // The count and the single run agree at 536870912, so the mismatch check has nothing
             // to object to and the size limit itself must refuse the file.
             b["frames"] = 536870912, b["deltas"] = json::array({json::array({0.016, 536870912})});
         },
         "more than a match may hold"},
        {"runs that add up past the count",
         [](json& b) {
             // Eight runs of 4294967295 add up to 34359738360, which no longer fits in 32 bits,
             // while the frame count stays as sample() gave it. The sum must be noticed without
             // laying out the frames.
             b["deltas"] = json::array();
             for (int i = 0; i < 8; ++i)
                 b["deltas"].push_back({0.016, 4294967295u});
         },
         "its frame count does not match its frames"},
        {"a negative run", [](json& b) { b["deltas"][0][1] = -1; }, "a run's length is not a whole number"},
        {"notes that are a number", [](json& b) { b["notes"] = 5; }, "its notes is not an object"},
        {"a seed that is a text", [](json& b) { b["seed"] = "x"; }, "its seed is not a whole number"},
        {"a setting of a fraction", [](json& b) { b["settings"]["Coins"] = 1.5; }, "neither a 32-bit"},
        {"a setting past 32 bits", [](json& b) { b["settings"]["Coins"] = 1ll << 40; }, "neither a 32-bit"},
        {"a pointer of texts",
         [](json& b) {
             // nlohmann makes a two-element array of this list, so the pointer has the right shape
             // and only its first element has the wrong type.
             b["input"][1]["pointer"] = {"a", 1};
         },
         "pointer is not a number"},
        {"a pointer beyond a float",
         [](json& b) {
             // A finite double, but far above the largest float of about 3.4e38, so the range has
             // to be checked before narrowing.
             b["input"][1]["pointer"] = {1e300, 1};
         },
         "out of range"},
        {"a negative frame", [](json& b) { b["input"][0]["frame"] = -1; }, "frame is not a whole number"},
        {"a touch of no phase", [](json& b) { b["input"][1]["touches"][0][3] = 9; }, "phase is out of range"},
        {"a key held as a text", [](json& b) { b["input"][1]["keysHeld"] = "up"; }, "keys is not a whole"},
        {"checkpoints that are an object", [](json& b) { b["checkpoints"] = json::object(); }, "not a list"},
        {"no scene", [](json& b) { b.erase("scene"); }, "it has no scene"},
        {"a format that is a number", [](json& b) { b["format"] = 5; }, "not a replay file"},
        {"a format version that is a text", [](json& b) { b["formatVersion"] = "2"; }, "cannot read"},
        {"another build", [](json& b) { b["build"] = "b8"; }, "another build of version 1.2.3"},
        {"other game data", [](json& b) { b["data"] = "d0"; }, "over other game data"},
    };
    for (const Edit& edit : edits) {
        // A fresh copy for each row. Otherwise the edits would pile up and a later row could be
        // refused for an earlier row's reason.
        json body = good;
        edit.change(body);
        try {
            // The edited body is sealed anew; with the old checksum each row would be refused as
            // damaged before its own check was reached.
            Recording::parse(sealedReplay(body), stamp, "m.json");
            ADD_FAILURE() << edit.what << " was played";
        } catch (const ReplayError& error) {
            const std::string said = error.what();
            EXPECT_THAT(said, testing::StartsWith("the replay m.json ")) << edit.what;
            EXPECT_THAT(said, testing::HasSubstr(edit.said)) << edit.what << ": " << said;
            EXPECT_EQ(said.find('\n'), std::string::npos) << edit.what;
        }
    }
}

// A settings text may be any bytes (a --pref value, say), keys too, where a JSON file holds UTF-8 only; the
// recording keeps them, valid JSON, and gives back the very bytes, beside texts that were valid all along.
TEST(Recording, TextsOfAnyBytesComeBackAsTheyWere) {
    Recording made = sample();
    // The name, the second key, the fact and the note below hold bytes that are not UTF-8, such as
    // a lone continuation byte or a character cut short. The text under Kept is valid, though
    // unusual, and must not be mistaken for an escaped one.
    made.settings = {{"Name", "\xff\xfe Ann \xc3"},
                     {"\xe9t\xe9", 3},
                     {"Kept", "caf\u00e9 \uf7a0 \xef\x9e\x80"},
                     {"Plain", "Ann"}};
    made.checkpoints[0].facts = {{"name", "\x80"}};
    made.notes = {{"by", "\xf0\x9f\x8e"}};
    const std::string file = made.serialise();
    // With exceptions switched off, nlohmann hands back a discarded value for a text it cannot
    // parse, invalid UTF-8 included.
    EXPECT_FALSE(nlohmann::json::parse(file, nullptr, false).is_discarded());
    const Recording back = Recording::parse(file, stamp, "m.json");
    EXPECT_EQ(back.settings, made.settings);
    EXPECT_EQ(back.checkpoints[0].facts, made.checkpoints[0].facts);
    EXPECT_EQ(back.notes, made.notes);
    EXPECT_EQ(replayBody(file)["settings"]["Plain"], "Ann") << "a valid text is written as it is";
}

// A runtime that records into a folder beside its store and takes its hands from a script. The
// base class builds the store and the runtime first, so the members here may read the store's
// path, and both members exist by the time the constructor body uses them.
class ReplaysTest : public RuntimeTest {
protected:
    ReplaysTest() {
        runtime.components().add<Probe>();
        runtime.setInputSource(&hand);
        // Only matches of the scene First are recorded; loading Second ends a match without
        // starting another.
        runtime.replays().recordInto(folder, stamp, {"First"});
    }

    const std::filesystem::path folder = settings.storePath().parent_path() / "replays";
    engine::ScriptedInput hand;
};

// The game sees the recorded seconds, hands (pointer, keys, stick) and random draws, whatever this run's
// frames and hands are; its store is a copy that comes and goes with the playback. An older recording,
// made when a run set its --pref values between the load and the first frame, also carries the store as
// that frame found it, which the playback takes from the first frame on.
TEST_F(ReplaysTest, APlaybackGivesTheRecordedSecondsHandsAndDrawsOverAStoreOfItsOwn) {
    // Set before the load, because the recording copies the store at that point.
    settings.setInt("Coins", 40);
    settings.setString("Gone", "soon");
    runtime.loadSceneNow("First");
    std::vector<int> drawn;
    // Frames count from 1. The pointer is down from frame 3, moves at 4 and lets go at 6; Up is
    // held over 2 to 5, Submit goes down at 7 and the stick leans over 4 to 6. The playback loop
    // checks these same numbers.
    hand.press(3, {100, 200}).moveTo(4, {130, 210}).release(6);
    hand.holdKey(2, 5, engine::Key::Up).pressKey(7, engine::Key::Submit).tilt(4, 6, {0.5f, -1});
    for (int frame = 1; frame <= 8; ++frame) {
        // One frame of a different length shows whether each frame gets its own seconds back and
        // not just a common value.
        runtime.frame(frame == 5 ? 0.05 : 1.0 / 60);
        drawn.push_back(engine::Random::range(0, 1000000));
    }
    runtime.replays().checkpoint({{"result", 1}});
    // Changed after the match was recorded, so the playback must still start from 40 while the
    // player's store keeps 90.
    settings.setInt("Coins", 90);

    Recording older = *runtime.replays().latest();
    EXPECT_TRUE(older.firstFrameSettings.is_null()) << "the load saw the store as the match did";
    // Level appears here and Gone is missing, so the switch from the load's store to the first
    // frame's can be seen in both directions.
    older.firstFrameSettings = {{"Coins", 40}, {"Level", 3}};
    runtime.replays().watch(older);
    runtime.loadSceneNow("First");
    EXPECT_NE(&runtime.settings(), &settings);
    EXPECT_EQ(runtime.settings().getInt("Coins"), 40) << "the playback starts from the store as it was";
    EXPECT_FALSE(runtime.settings().hasKey("Level")) << "the load saw the store before the run set it";
    EXPECT_EQ(runtime.settings().getString("Gone"), "soon");
    std::vector<int> again;
    for (int frame = 1; frame <= 8; ++frame) {
        // A quarter of a second matches no recorded frame, so a delta of this run leaking into the
        // playback would fail the clock check below.
        runtime.frame(0.25);
        again.push_back(engine::Random::range(0, 1000000));
        EXPECT_EQ(runtime.settings().getInt("Level"), 3) << frame;
        EXPECT_FALSE(runtime.settings().hasKey("Gone")) << frame;
        EXPECT_EQ(runtime.input().pressed, frame == 3) << frame;
        EXPECT_EQ(runtime.input().keyHeld(engine::Key::Up), frame >= 2 && frame <= 5) << frame;
        EXPECT_EQ(runtime.input().keyPressed(engine::Key::Submit), frame == 7) << frame;
        EXPECT_EQ(runtime.input().stick, frame >= 4 && frame <= 6 ? engine::Vec2(0.5f, -1) : engine::Vec2(0))
            << frame;
        if (frame == 4) {
            EXPECT_EQ(runtime.input().pointer, engine::Vec2(130, 210));
        }
        EXPECT_FLOAT_EQ(runtime.clock().deltaTime(), frame == 5 ? 0.05f : 1.0f / 60) << frame;
        // Counts down with each frame: 7 left after the first, 0 after the eighth.
        EXPECT_EQ(runtime.replays().framesLeft(), static_cast<std::uint64_t>(8 - frame));
    }
    // Equal only if the playback restores the seed and nothing else draws in between, as each run
    // takes one number after each frame.
    EXPECT_EQ(again, drawn);
    // The same facts after the same frame as in the recording, so no difference may be reported at
    // the end.
    runtime.replays().checkpoint({{"result", 1}});
    runtime.settings().setInt("Coins", 1000);

    // The ninth frame has nothing recorded for it: the playback ends here, and this frame already
    // runs on its own 0.25 seconds and on the player's store.
    runtime.frame(0.25);
    EXPECT_FALSE(runtime.replays().playing());
    EXPECT_EQ(&runtime.settings(), &settings) << "the player's store comes back after the last frame";
    EXPECT_EQ(settings.getInt("Coins"), 90);
    EXPECT_FLOAT_EQ(runtime.clock().deltaTime(), 0.25f);
    EXPECT_FALSE(runtime.replays().divergence());
}

TEST_F(ReplaysTest, ASecretOfTheStoreNeverGoesIntoARecording) {
    settings.setString("Secret", "0123abcd");
    settings.setInt("Coins", 40);
    // Given before the load, so the key is already known when the store is copied into the
    // recording.
    runtime.replays().keepOutOfRecordings({"Secret"});
    runtime.loadSceneNow("First");
    runtime.frame(1.0 / 60);
    runtime.replays().checkpoint({{"result", 1}});
    const Recording made = *runtime.replays().latest();
    EXPECT_FALSE(made.settings.contains("Secret"));
    // The recording is const, and nlohmann's const operator[] requires the key to exist; it does
    // not add a missing one.
    EXPECT_EQ(made.settings["Coins"], 40);
}

TEST_F(ReplaysTest, AMarkThePlaybackMissesIsReportedAsADifference) {
    runtime.loadSceneNow("First");
    run(3);
    runtime.replays().checkpoint({{"round", 1}});
    run(2);
    runtime.replays().watch(*runtime.replays().latest());
    runtime.loadSceneNow("First");
    // Opened after the playback's load, so what it holds comes from the frames and the mark that
    // follow.
    engine::LogCapture log;
    run(3);
    // The recording says round 1 after frame 3 and this run says round 2, so the facts differ
    // though the frame is the same.
    runtime.replays().checkpoint({{"round", 2}});
    ASSERT_TRUE(runtime.replays().divergence());
    EXPECT_TRUE(log.contains("The replay went its own way: at frame 3"));
}

// The click that asks to watch again (or leaves) is no part of the match: a playback of it must not click.
// A key that goes down (Enter on a focused button) is such a press as well.
TEST_F(ReplaysTest, TheLatestMatchEndsBeforeThePressThatCameAfterItsLastMark) {
    runtime.loadSceneNow("First");
    // The mark falls after frame 5. The press at 2 lies before it and stays; the one at 7 comes
    // after it, so the recording ends at frame 6 although eight frames ran.
    hand.press(2, {10, 10}).release(3).press(7, {50, 50}).release(8);
    run(5);
    runtime.replays().checkpoint({{"result", 1}});
    run(3);
    EXPECT_EQ(runtime.replays().latest()->frames(), 6u);
    // Leaving the scene ends the match and writes it, and the file must have the same cut as the
    // recording in memory.
    runtime.loadSceneNow("Second");
    ASSERT_EQ(runtime.replays().keptFiles().size(), 1u);
    EXPECT_EQ(Recording::load(runtime.replays().keptFiles()[0], stamp).frames(), 6u);

    runtime.loadSceneNow("First");
    engine::ScriptedInput keys;
    runtime.setInputSource(&keys);
    // The same rule with keys: the mark comes after frame 4 and Submit goes down at 6, which
    // leaves five frames.
    keys.holdKey(2, 3, engine::Key::Up).pressKey(6, engine::Key::Submit);
    run(4);
    runtime.replays().checkpoint({{"result", 2}});
    run(4);
    EXPECT_EQ(runtime.replays().latest()->frames(), 5u);
    // The key script is a local of this test and the runtime outlives it, so the runtime must not
    // be left pointing at it.
    runtime.setInputSource(&hand);
}

TEST_F(ReplaysTest, TheNewestTenMatchesAreKeptAndOlderOnesGo) {
    std::vector<std::filesystem::path> seen;
    // Even rounds load First twice and odd rounds once, so 13 rounds start 20 matches, well past
    // the ten that are kept. Both ways of ending a match occur: another scene and the same one
    // again.
    for (int match = 0; match < 13; ++match) {
        runtime.loadSceneNow(match % 2 ? "Second" : "First");
        run(2);
        runtime.loadSceneNow("First");
        run(1);
        // Looked at in each round, so files are noted as they appear and the front of the list is
        // the oldest, even after it is gone from the folder.
        for (const auto& file : runtime.replays().keptFiles())
            if (std::find(seen.begin(), seen.end(), file) == seen.end())
                seen.push_back(file);
    }
    // Ends the match still running, so that it counts among the ten.
    runtime.replays().finish();
    const std::vector<std::filesystem::path> kept = runtime.replays().keptFiles();
    ASSERT_EQ(kept.size(), 10u);
    for (const auto& file : kept)
        EXPECT_EQ(Recording::load(file, stamp).scene, "First");
    EXPECT_FALSE(std::filesystem::exists(seen.front())) << "the oldest stayed";
}

// A replays folder that is a link is never followed: what lies behind it stays, and nothing is kept there.
TEST_F(ReplaysTest, AReplaysFolderThatIsALinkIsNotFollowed) {
    const std::filesystem::path elsewhere = folder.parent_path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    // Twelve files named like matches, two more than are kept: clearing out old matches through
    // the link would delete some of them.
    for (int i = 0; i < 12; ++i)
        std::ofstream{elsewhere / ("match-0000000000000" + std::to_string(10 + i) + "-000.json")} << i;
    std::filesystem::create_directory_symlink(elsewhere, folder);
    engine::LogCapture log;
    runtime.loadSceneNow("First");
    run(3);
    runtime.replays().finish();
    // Still twelve: nothing behind the link was removed and no match was added.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere), {}), 12);
    EXPECT_TRUE(log.contains("is a link"));
    EXPECT_TRUE(runtime.replays().keptFiles().empty());
}

// Copies of the game share the folder: two finishing at once keep two files, and the temporary files of a
// killed copy go, while nothing else of the folder's does.
TEST_F(ReplaysTest, CopiesSharingTheFolderKeepEveryMatchAndTheirLeftoversGo) {
    std::filesystem::create_directories(folder);
    std::ofstream{folder / "match-00000000000001-000.json.tmp-a1B2c3"} << "{";
    std::ofstream{folder / "notes.txt"} << "mine";
    // The other copy's recorder, fed by hand as its runtime would.
    engine::Replays other{runtime};
    other.recordInto(folder, stamp, {"First"});
    for (int round = 0; round < 4; ++round) {
        runtime.loadSceneNow("First");
        other.sceneLoading("First");
        run(1);
        other.frameSeconds(1.0 / 60);
        engine::InputState hands;
        other.frameInput(hands);
        runtime.loadSceneNow("Second");
        other.sceneLoading("Second");
    }
    // Four rounds of two recorders, each match one frame long. Eight stays below the limit of ten,
    // so a missing file would mean that one recorder had overwritten the other's.
    EXPECT_EQ(runtime.replays().keptFiles().size(), 8u);
    EXPECT_FALSE(std::filesystem::exists(folder / "match-00000000000001-000.json.tmp-a1B2c3"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
}

// A playback's store lives in memory: with no recordings folder it touches nothing in the working folder.
TEST_F(RuntimeTest, APlaybackWithoutARecordingsFolderLeavesTheWorkingFolderAlone) {
    runtime.components().add<Probe>();
    const std::filesystem::path work = testFolder();
    std::filesystem::create_directories(work / "playback");
    std::ofstream{work / "playback" / "keep.txt"} << "mine";
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is put back before the checks. Until
    // then a relative path used by the playback would land beside keep.txt.
    std::filesystem::current_path(work);
    Recording played = sample();
    played.scene = "First";
    // Without a store of its own for the first frame, the playback stays on the one it was loaded
    // with, so the value set below must still be there at the end.
    played.firstFrameSettings = nullptr;
    runtime.replays().watch(played);
    runtime.loadSceneNow("First");
    runtime.settings().setInt("Coins", 7);
    // Five recorded frames and one more, in which the playback ends.
    run(6);
    std::filesystem::current_path(before);
    EXPECT_FALSE(runtime.replays().playing());
    EXPECT_TRUE(std::filesystem::exists(work / "playback" / "keep.txt"));
    EXPECT_EQ(runtime.replays().playbackSettings(), nlohmann::json({{"Coins", 7}, {"Name", "Ann"}}));
    EXPECT_FALSE(settings.hasKey("Coins")) << "the playback paid the player";
}

// Once the match has its result, a few seconds more are recorded, enough to see the result arrive, and not
// the hours a result panel may stay up; the playback ends there, as it was recorded.
TEST_F(ReplaysTest, NoFramesAreRecordedLongAfterTheResult) {
    runtime.loadSceneNow("First");
    run(10);
    runtime.replays().finalCheckpoint({{"result", 1}});
    // 3600 frames of 1/60 second, a full minute on the result panel.
    run(60 * 60);
    // The seconds kept after the result, turned into frames at the 60 a second that run() uses by
    // default.
    const std::uint64_t tail = static_cast<std::uint64_t>(engine::Replays::afterFinal * 60);
    EXPECT_EQ(runtime.replays().latest()->frames(), 10 + tail);
    runtime.replays().watch(*runtime.replays().latest());
    runtime.loadSceneNow("First");
    run(10);
    // The same mark after the same ten frames; the rest of the playback is then exactly the tail,
    // which leaves no frames.
    runtime.replays().finalCheckpoint({{"result", 1}});
    run(static_cast<int>(tail));
    EXPECT_EQ(runtime.replays().framesLeft(), 0u);
    EXPECT_FALSE(runtime.replays().divergence());
}
