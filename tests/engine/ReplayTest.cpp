#include "RuntimeFixture.h"
#include "TestComponents.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ScriptedInput.h"
#include "engine/replay/Recording.h"
#include "engine/replay/Replays.h"

#include <fstream>

using engine::Recording;
using engine::ReplayError;

namespace {

Recording sample() {
    Recording made;
    made.version = "1.2.3";
    made.scene = "First";
    made.seed = 18446744073709551557ull;
    made.settings = {{"Coins", 40}, {"Name", "Ann"}};
    made.firstFrameSettings = {{"Coins", 40}, {"Level", 3}};
    made.deltas = {1.0 / 60, 1.0 / 60, 1.0 / 60, 0.0213, 1.0 / 3};
    engine::InputState hand;
    hand.held = hand.pressed = true;
    hand.pointer = {613.25f, 87.5f};
    hand.numberKeyPressed = 4;
    hand.pressPosition = engine::Vec2{600.5f, 90};
    hand.keysHeld = engine::InputState::bit(engine::Key::Up) | engine::InputState::bit(engine::Key::Submit);
    hand.keysPressed = engine::InputState::bit(engine::Key::Submit);
    hand.stick = {-0.25f, 0.75f};
    hand.touches.push_back({1, {613.25f, 87.5f}, engine::TouchPhase::Moved});
    made.changes.push_back({1, engine::InputState{}, {1280, 720}});
    made.changes.push_back({3, hand, {1280, 720}});
    made.checkpoints.push_back({4, {{"round", 1}, {"x", 17.25}}});
    made.notes = {{"botClosedAds", true}};
    return made;
}

void expectSame(const Recording& a, const Recording& b) {
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.settings, b.settings);
    EXPECT_EQ(a.firstFrameSettings, b.firstFrameSettings);
    EXPECT_EQ(a.deltas, b.deltas);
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
    EXPECT_EQ(a.checkpoints[0].facts, b.checkpoints[0].facts);
    EXPECT_EQ(a.notes, b.notes);
}

} // namespace

TEST(Recording, ComesBackFromItsFileBitForBit) {
    const std::filesystem::path file = testFolder() / "match.json";
    ASSERT_TRUE(sample().save(file));
    expectSame(Recording::load(file, "1.2.3"), sample());
}

struct Damage {
    const char* what;
    std::string (*change)(std::string);
    const char* said;
};

TEST(Recording, ADamagedOrForeignFileIsRefusedWithALineThatSaysWhy) {
    const std::string good = sample().serialise();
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
            Recording::parse(damage.change(good), "1.2.3", "m.json");
            ADD_FAILURE() << damage.what << " was played";
        } catch (const ReplayError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("the replay m.json is damaged")) << damage.what;
            EXPECT_THAT(error.what(), testing::HasSubstr(damage.said)) << damage.what;
        }
    }
    try {
        Recording::parse(good, "1.3.0", "m.json");
        ADD_FAILURE() << "another version's recording was played";
    } catch (const ReplayError& error) {
        EXPECT_STREQ(error.what(), "the replay m.json was recorded by version 1.2.3; this is version 1.3.0");
    }
    EXPECT_THROW(Recording::load(testFolder() / "none.json", "1.2.3"), ReplayError);
}

class ReplaysTest : public RuntimeTest {
protected:
    ReplaysTest() {
        runtime.components().add<Probe>();
        runtime.setInputSource(&hand);
        runtime.replays().recordInto(folder, "1", {"First"});
    }

    const std::filesystem::path folder = settings.storePath().parent_path() / "replays";
    engine::ScriptedInput hand;
};

// The game sees the recorded seconds, hands (pointer, keys, stick) and random draws, whatever this run's
// frames and hands are; its store is a copy that comes and goes with the playback. An older recording,
// made when a run set its --pref values between the load and the first frame, also carries the store as
// that frame found it, which the playback takes from the first frame on.
TEST_F(ReplaysTest, APlaybackGivesTheRecordedSecondsHandsAndDrawsOverAStoreOfItsOwn) {
    settings.setInt("Coins", 40);
    settings.setString("Gone", "soon");
    runtime.loadSceneNow("First");
    std::vector<int> drawn;
    hand.press(3, {100, 200}).moveTo(4, {130, 210}).release(6);
    hand.holdKey(2, 5, engine::Key::Up).pressKey(7, engine::Key::Submit).tilt(4, 6, {0.5f, -1});
    for (int frame = 1; frame <= 8; ++frame) {
        runtime.frame(frame == 5 ? 0.05 : 1.0 / 60);
        drawn.push_back(engine::Random::range(0, 1000000));
    }
    runtime.replays().checkpoint({{"result", 1}});
    settings.setInt("Coins", 90);

    Recording older = *runtime.replays().latest();
    EXPECT_TRUE(older.firstFrameSettings.is_null()) << "the load saw the store as the match did";
    older.firstFrameSettings = {{"Coins", 40}, {"Level", 3}};
    runtime.replays().watch(older);
    runtime.loadSceneNow("First");
    EXPECT_NE(&runtime.settings(), &settings);
    EXPECT_EQ(runtime.settings().getInt("Coins"), 40) << "the playback starts from the store as it was";
    EXPECT_FALSE(runtime.settings().hasKey("Level")) << "the load saw the store before the run set it";
    EXPECT_EQ(runtime.settings().getString("Gone"), "soon");
    std::vector<int> again;
    for (int frame = 1; frame <= 8; ++frame) {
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
        EXPECT_EQ(runtime.replays().framesLeft(), static_cast<std::uint64_t>(8 - frame));
    }
    EXPECT_EQ(again, drawn);
    runtime.replays().checkpoint({{"result", 1}});
    runtime.settings().setInt("Coins", 1000);

    runtime.frame(0.25);
    EXPECT_FALSE(runtime.replays().playing());
    EXPECT_EQ(&runtime.settings(), &settings) << "the player's store comes back after the last frame";
    EXPECT_EQ(settings.getInt("Coins"), 90);
    EXPECT_FLOAT_EQ(runtime.clock().deltaTime(), 0.25f);
    EXPECT_FALSE(runtime.replays().divergence());
}

TEST_F(ReplaysTest, AMarkThePlaybackMissesIsReportedAsADifference) {
    runtime.loadSceneNow("First");
    run(3);
    runtime.replays().checkpoint({{"round", 1}});
    run(2);
    runtime.replays().watch(*runtime.replays().latest());
    runtime.loadSceneNow("First");
    engine::LogCapture log;
    run(3);
    runtime.replays().checkpoint({{"round", 2}});
    ASSERT_TRUE(runtime.replays().divergence());
    EXPECT_TRUE(log.contains("The replay went its own way: at frame 3"));
}

// The click that asks to watch again (or leaves) is no part of the match: a playback of it must not click.
// A key that goes down (Enter on a focused button) is such a press as well.
TEST_F(ReplaysTest, TheLatestMatchEndsBeforeThePressThatCameAfterItsLastMark) {
    runtime.loadSceneNow("First");
    hand.press(2, {10, 10}).release(3).press(7, {50, 50}).release(8);
    run(5);
    runtime.replays().checkpoint({{"result", 1}});
    run(3);
    EXPECT_EQ(runtime.replays().latest()->frames(), 6u);
    runtime.loadSceneNow("Second");
    ASSERT_EQ(runtime.replays().keptFiles().size(), 1u);
    EXPECT_EQ(Recording::load(runtime.replays().keptFiles()[0], "1").frames(), 6u);

    runtime.loadSceneNow("First");
    engine::ScriptedInput keys;
    runtime.setInputSource(&keys);
    keys.holdKey(2, 3, engine::Key::Up).pressKey(6, engine::Key::Submit);
    run(4);
    runtime.replays().checkpoint({{"result", 2}});
    run(4);
    EXPECT_EQ(runtime.replays().latest()->frames(), 5u);
    runtime.setInputSource(&hand);
}

TEST_F(ReplaysTest, TheNewestTenMatchesAreKeptAndOlderOnesGo) {
    std::vector<std::filesystem::path> seen;
    for (int match = 0; match < 13; ++match) {
        runtime.loadSceneNow(match % 2 ? "Second" : "First");
        run(2);
        runtime.loadSceneNow("First");
        run(1);
        for (const auto& file : runtime.replays().keptFiles())
            if (std::find(seen.begin(), seen.end(), file) == seen.end())
                seen.push_back(file);
    }
    runtime.replays().finish();
    const std::vector<std::filesystem::path> kept = runtime.replays().keptFiles();
    ASSERT_EQ(kept.size(), 10u);
    for (const auto& file : kept)
        EXPECT_EQ(Recording::load(file, "1").scene, "First");
    EXPECT_FALSE(std::filesystem::exists(seen.front())) << "the oldest stayed";
}
