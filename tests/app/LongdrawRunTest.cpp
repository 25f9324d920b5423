#include "ReplayFiles.h"
#include "TestFolder.h"
#include "TestServer.h"
#include "VirtualDisplay.h"

#include <SDL.h>
#include <SDL_image.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    // Stays -1 unless the command exits normally, a value that none of the tests expects.
    int status = -1;
    // Standard output, then standard error.
    std::string output;
    // Kept apart as well, so that tests can count the lines of an error message.
    std::string errors;
};

// A file that cannot be opened reads as an empty string, so callers notice it through what they
// expect to find in the text.
std::string readFile(const fs::path& file) {
    std::ifstream in{file};
    return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}

class Longdraw : public testing::Test {
protected:
    std::string prefs() const { return " --prefs " + (folder / "prefs").string(); }
    // For env(1): the desktop game's folders, all inside the test's folder, so none of the player's.
    std::string desktopFolders() const {
        return " HOME=" + (folder / "home").string() + " XDG_DATA_HOME=" + (folder / "data").string() +
               " XDG_CONFIG_HOME=" + (folder / "config").string() +
               " XDG_STATE_HOME=" + (folder / "state").string() + " ";
    }

    // Runs the real executable, after `environment` (assignments for env(1), or empty), in its own folders.
    Outcome longdraw(const std::string& arguments, const std::string& environment = "") const {
        const fs::path errorFile = folder / "stderr.txt";
        // The shell splits this line into words, so callers put quotes round what must stay whole,
        // and the folder's path must hold no spaces. Going through env lets a caller remove
        // variables with -u as well as set them.
        const std::string command = "env " + environment + " " + std::string{LONGDRAW_EXECUTABLE} + " " +
                                    arguments + " 2>" + errorFile.string();
        Outcome outcome;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        // Reads until the program closes its output. Standard error goes to a file instead of a
        // second pipe, so the program cannot block on a full pipe that nobody is reading.
        while (const std::size_t read = fread(buffer, 1, sizeof buffer, pipe))
            outcome.output.append(buffer, read);
        // Waits for the command to end, so it must come before the error file is read, or the last
        // lines could be absent.
        const int raw = pclose(pipe);
        // WEXITSTATUS has a meaning only after a normal exit.
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.errors = readFile(errorFile);
        outcome.output += outcome.errors;
        return outcome;
    }

    // A bot's hunt, run with `arguments` besides, and the one recording it kept.
    fs::path recordHunt(const std::string& arguments = "") const {
        const Outcome hunt =
            longdraw("--headless --scene BirdHunt --pref GAMEMODE=2 --bot --seed 4 --seconds 90" + arguments +
                     prefs());
        EXPECT_EQ(hunt.status, 0) << hunt.output;
        std::vector<fs::path> recordings;
        for (const auto& entry : fs::directory_iterator(folder / "prefs" / "replays"))
            if (entry.path().extension() == ".json")
                recordings.push_back(entry.path());
        EXPECT_EQ(recordings.size(), 1u);
        return recordings.empty() ? fs::path{} : recordings[0];
    }

    // GoogleTest makes a new fixture object for each test, so this is asked for anew each time.
    const fs::path folder = testFolder();
};

} // namespace

TEST_F(Longdraw, AHeadlessRunReportsSceneTimeFramesAndSettings) {
    const fs::path report = folder / "report.json";
    // The single quotes are for the shell: they let the double quotes through to the program,
    // which takes the value as text, while 40 is read as a number.
    const Outcome run = longdraw("--headless --verbose --scene Sample --seconds 1 --seed 3 --pref "
                                 "PlayerCoins=40 --pref 'LastCheckDate=\"x\"'" +
                                 prefs() + " --report " + report.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("tick 1"), std::string::npos) << run.output;
    std::ifstream in{report};
    const nlohmann::json facts = nlohmann::json::parse(in);
    EXPECT_EQ(facts["scene"], "Sample");
    // One second at the default 1/60 s a frame.
    EXPECT_EQ(facts["frames"], 60);
    // The time is a sum of many small steps, so a little rounding is allowed.
    EXPECT_NEAR(facts["timeSinceLevelLoad"].get<double>(), 1.0, 1e-4);
    EXPECT_EQ(facts["settings"]["PlayerCoins"], 40);
    EXPECT_EQ(facts["settings"]["LastCheckDate"], "x");
    EXPECT_TRUE(facts["texts"].is_array());
}

// What a player's runs keep in the store is what --help lists for --pref, in the form the game writes it.
TEST_F(Longdraw, TheHelpListsEveryKeyThatPlayKeepsAsItKeepsIt) {
    const fs::path report = folder / "report.json";
    const Outcome run = longdraw("--headless --scene Menu --click HardLevel@1 --click ComputerBTN@2 --bot "
                                 "--seconds 30 --seed 5" +
                                 prefs() + " --report " + report.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json kept = nlohmann::json::parse(readFile(report))["settings"];
    const std::string help = longdraw("--help").output;
    for (const char* key : {"EnemySkill", "FirstShotHintSeen", "LastCheckDate", "GAMEMODE"})
        EXPECT_TRUE(kept.contains(key)) << key << " was not kept: " << kept.dump();
    for (const auto& [key, value] : kept.items())
        EXPECT_NE(help.find("\n  " + key + " "), std::string::npos) << key << " is not in --help";
    EXPECT_THAT(kept["LastCheckDate"].get<std::string>(),
                testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"));
    EXPECT_NE(help.find("\"yyyy-MM-dd HH:mm:ss\" in UTC"), std::string::npos);
    EXPECT_NE(help.find("3 two players"), std::string::npos) << "every mode is named";
}

// The enemy takes its level at its creation, so the first scene must find the --pref values there.
TEST_F(Longdraw, TheFirstSceneIsBuiltWithThePrefValues) {
    const fs::path report = folder / "report.json";
    const Outcome run = longdraw("--headless --scene Game --pref EnemySkill=3 --seconds 1 --seed 3" +
                                 prefs() + " --report " + report.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json facts = nlohmann::json::parse(readFile(report));
    EXPECT_THAT(facts["texts"],
                testing::Contains(nlohmann::json{{"object", "Name"}, {"text", "Enemy: Deadeye"}}));
    EXPECT_THAT(readFile(folder / "prefs" / "prefs.json"), testing::HasSubstr("\"EnemySkill\": 3"));
}

TEST_F(Longdraw, AScriptedClickReachesItsButtonAndTheScreenshotShowsTheScene) {
    const fs::path report = folder / "report.json";
    const fs::path shot = folder / "shot.png";
    const Outcome run =
        longdraw("--headless --verbose --scene Sample --seconds 1 --click SoundButton@0.5 --screenshot " +
                 shot.string() + " --size 640x360" + prefs() + " --report " + report.string());
    ASSERT_EQ(run.status, 0) << run.output;
    // This line comes from the button's own action, so it shows that the click got through and not
    // just that the run ended well.
    EXPECT_NE(run.output.find("sample button: played throw"), std::string::npos) << run.output;
    std::ifstream in{report};
    const nlohmann::json facts = nlohmann::json::parse(in);
    EXPECT_THAT(facts["texts"],
                testing::Contains(nlohmann::json{{"object", "Title"}, {"text", "Long Draw"}}));
    std::ifstream png{shot, std::ios::binary};
    // Filled with eight zero bytes, as many as a PNG signature has. If the picture is absent,
    // read() leaves them as they are and the comparison below fails.
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
}

// Nobody sees a headless run's frames but the one it saves, so that is the only one drawn, however the run
// ends: at a limit known ahead or by a quit asked within its last frame. A run without a screenshot draws
// none.
// The duel's backdrop is drawn in tiles, each an upright quad: where two meet inside a cloud, and at the
// view's last column, no pixel is left showing the camera's background through every layer.
TEST_F(Longdraw, TheBackdropsTilesMeetWithoutAGapAndReachTheLastColumn) {
    const struct Case {
        const char* size;
        int column;
        int top;
        int bottom;
    } cases[] = {{"1280x720", 1279, 140, 210}, {"2340x1080", 1918, 240, 320}};
    for (const Case& c : cases) {
        const fs::path shot = folder / "backdrop.png";
        const Outcome run = longdraw("--headless --scene Game --seed 4 --frames 30 --size " +
                                     std::string{c.size} + " --screenshot " + shot.string() + prefs());
        ASSERT_EQ(run.status, 0) << run.output;
        SDL_Surface* loaded = IMG_Load(shot.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
        const auto pixel = [rgb](int x, int y) {
            const auto* at = static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
            return std::array<int, 3>{at[0], at[1], at[2]};
        };
        for (int y = c.top; y < c.bottom; ++y) {
            const auto here = pixel(c.column, y);
            const auto before = pixel(c.column - 1, y);
            int change = 0;
            for (int i = 0; i < 3; ++i)
                change += std::abs(here[i] - before[i]);
            EXPECT_LT(change, 40) << c.size << ": column " << c.column << " differs from its neighbour at y "
                                  << y;
        }
        SDL_FreeSurface(rgb);
    }
}

TEST_F(Longdraw, AHeadlessScreenshotDrawsOnlyTheFrameItSaves) {
    struct Case {
        const char* ending;
        const char* arguments;
        bool screenshot;
    };
    for (const Case c :
         {Case{"a frame limit", "--scene Menu --frames 40", true},
          Case{"a time limit", "--scene Game --bot --seconds 3", true},
          Case{"a quit", "--scene Menu --seconds 30 --click QuitButton@1 --click QuitYes@1.5", true},
          Case{"no screenshot", "--scene Menu --frames 40", false}}) {
        SCOPED_TRACE(c.ending);
        const fs::path report = folder / "report.json";
        const fs::path shot = folder / "shot.png";
        fs::remove(shot);
        const Outcome run = longdraw("--headless --seed 3 --size 640x360 " + std::string{c.arguments} +
                                     (c.screenshot ? " --screenshot " + shot.string() : "") + prefs() +
                                     " --report " + report.string());
        ASSERT_EQ(run.status, 0) << run.output;
        const nlohmann::json facts = nlohmann::json::parse(readFile(report));
        EXPECT_EQ(facts["framesDrawn"], c.screenshot ? 1 : 0);
        EXPECT_GT(facts["frames"].get<int>(), 30);
        if (c.screenshot) {
            // A frame of the game, not an empty buffer, which compresses to a few hundred bytes.
            EXPECT_GT(fs::file_size(shot), 20000u);
        }
    }
}

// A click's time is the run's, as --seconds counts it, which goes on while an ad covers the game: a click
// late in a duel started from the menu (behind its full-screen ad) lands, and one due while the ad covers
// the game meets the ad, which is a miss.
TEST_F(Longdraw, AClickLandsAtItsTimeOfTheRunAndOneBehindAnAdIsAMiss) {
    const fs::path report = folder / "report.json";
    const Outcome late =
        longdraw("--headless --ads simulated --scene Menu --seed 3 --seconds 22 --click ComputerBTN@1"
                 " --click PauseButton@21" +
                 prefs() + " --report " + report.string());
    ASSERT_EQ(late.status, 0) << late.output;
    const nlohmann::json facts = nlohmann::json::parse(readFile(report));
    EXPECT_EQ(facts["scene"], "Game");
    EXPECT_LT(facts["timeSinceLevelLoad"].get<double>(), 16) << "the duel had begun behind the ad";
    EXPECT_THAT(readFile(report), testing::HasSubstr("\"Resume\"")) << "the pause panel is open";

    const Outcome covered = longdraw("--headless --ads simulated --scene Menu --seed 3 --seconds 8"
                                     " --click ComputerBTN@1"
                                     " --click PauseButton@3" +
                                     prefs());
    EXPECT_EQ(covered.status, 1) << covered.output;
    EXPECT_THAT(covered.errors,
                testing::HasSubstr("--click: \"PauseButton\" was due at 3 s, while an ad covered the game"));
    EXPECT_EQ(std::count(covered.errors.begin(), covered.errors.end(), '\n'), 1) << covered.errors;
}

// A player's run has no ad network: the duel's full-screen ad is asked for, finds none, and the pause button
// at 3 s lands. The simulated test ads come only when the command line or the settings asset asks, and
// then the ad covers the game at 3 s.
TEST_F(Longdraw, APlayersRunShowsNoTestAdAndTheSimulatedOnesComeOnlyWhenAskedFor) {
    const fs::path simulatedAsset = folder / "simulated.json";
    std::ofstream{simulatedAsset}
        << R"({"type": "GameSetting", "isTesting": true, "desktopAds": "simulated"})";
    const struct Case {
        std::string flags;
        bool covered;
    } cases[] = {
        {"", false},
        {"--ads none", false},
        {"--ads simulated", true},
        {"--settings " + simulatedAsset.string(), true},
        {"--settings " + simulatedAsset.string() + " --ads none", false},
    };
    for (const Case& c : cases) {
        const fs::path report = folder / "report.json";
        fs::remove(report);
        const Outcome run = longdraw("--headless --scene Menu --seed 3 --seconds 8 --click ComputerBTN@1"
                                     " --click PauseButton@3 " +
                                     c.flags + prefs() + " --report " + report.string());
        if (c.covered) {
            EXPECT_EQ(run.status, 1) << c.flags << run.output;
            EXPECT_THAT(run.errors, testing::HasSubstr("while an ad covered the game")) << c.flags;
            continue;
        }
        ASSERT_EQ(run.status, 0) << c.flags << run.output;
        EXPECT_THAT(readFile(report), testing::HasSubstr("\"Resume\""))
            << c.flags << ": the pause panel is open";
        const std::string log = readFile(folder / "prefs" / "longdraw.log");
        EXPECT_THAT(log, testing::HasSubstr("ADS No fill.")) << c.flags << ": the duel's ad was asked for";
        EXPECT_THAT(log, testing::HasSubstr("fail: Error code 3: No fill."))
            << c.flags << ": and the rewarded";
    }
}

// A headless run steps its time far faster than the wall clock, but a configuration comes over the network
// in the wall's time: the ads are asked for however late in the run's own time the reply would have come.
TEST_F(Longdraw, AHeadlessRunMeetsASlowConfigurationAsAPlayerWould) {
    TestServer server{std::make_unique<httplib::Server>()};
    server.routes().Get("/config.json", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        response.set_content(R"({"gB": "unit/banner", "gI": "unit/full", "gR": "unit/reward"})",
                             "application/json");
    });
    server.start();
    const fs::path asset = folder / "remote.json";
    std::ofstream{asset} << nlohmann::json{{"type", "GameSetting"},
                                           {"isTesting", false},
                                           {"isDebuging", true},
                                           {"DataURL", server.address("/config.json")}};
    for (const char* scene : {"ComputerBTN", "HuntingBTN"}) {
        const Outcome run =
            longdraw("--headless --scene Menu --seed 3 --seconds 8 --click " + std::string{scene} +
                     "@1 --verbose --settings " + asset.string() + prefs());
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_THAT(run.output, testing::HasSubstr("Load Data......")) << scene;
        EXPECT_THAT(run.output, testing::HasSubstr("Banner RRR")) << scene << ": the banner was asked for";
        EXPECT_THAT(run.output, testing::HasSubstr("Interstitial RRR")) << scene;
    }
}

TEST_F(Longdraw, BadFlagsOrDataExitWithStatusTwoAndTouchNothing) {
    std::ofstream{folder / "plain-file"} << "not a folder";
    // A first scene that is there but cannot load: the --pref values must not have reached the file.
    const fs::path broken = folder / "broken-assets";
    fs::create_directories(broken / "scenes");
    fs::create_directories(broken / "art");
    std::ofstream{broken / "scenes" / "build.json"} << R"(["Broken"])";
    std::ofstream{broken / "scenes" / "Broken.json"}
        << R"({"objects": [{"name": "Thing", "components": [{"type": "NoSuchComponent"}]}]})";
    for (const std::string& arguments :
         {std::string{"--frames"}, std::string{"--bogus"}, std::string{"--scene Nowhere"},
          "--assets " + broken.string(), std::string{"--balance 0"}, std::string{"--csv x.csv"},
          std::string{"--settings /no/such/file.json"}, std::string{"--assets /no/such/folder"},
          std::string{"--prefs ''"}, "--prefs " + (folder / "plain-file").string(),
          "--prefs " + (folder / "plain-file" / "inside").string(), std::string{"--seed -4"},
          std::string{"--dt 1e-300"}, std::string{"--seconds 1e30"}, std::string{"--click Play@nan"},
          "--settings " + folder.string(), std::string{"--settings ''"}}) {
        const Outcome run =
            longdraw("--headless --frames 1 --pref PlayerCoins=5" + prefs() + " " + arguments);
        EXPECT_EQ(run.status, 2) << arguments << ": " << run.output;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1)
            << arguments << ": " << run.output;
        EXPECT_EQ(run.output, run.errors) << arguments << ": failures go to standard error";
    }
    EXPECT_FALSE(fs::exists(folder / "prefs" / "prefs.json"));
    EXPECT_FALSE(fs::exists("prefs.json")) << "an empty --prefs wrote into the current folder";
}

// Data the game can do without (a settings field of the wrong type, a chosen font that is not there) is
// one warning on standard error, not a line in the log file alone, and the run goes on with the default.
TEST_F(Longdraw, UsableButWrongDataIsOneWarningOnStandardErrorAndTheRunGoesOn) {
    std::ofstream{folder / "typed.json"} << R"({"isTesting": "yes"})";
    std::ofstream{folder / "listed.json"} << "[1]";
    struct Warned {
        std::string environment;
        std::string arguments;
        std::string line;
    };
    const Warned cases[] = {
        {"", "--settings " + (folder / "typed.json").string(),
         "Setting/GameSetting: isTesting: expected true or false, found \"yes\"; keeping the default"},
        {"", "--settings " + (folder / "listed.json").string(),
         "Setting/GameSetting: expected a JSON object, found [1]; using the defaults"},
        {"LONGDRAW_FONT=/no/such/font.ttf", "--screenshot " + (folder / "shot.png").string(),
         "LONGDRAW_FONT: /no/such/font.ttf is not a file; using "},
    };
    for (const Warned& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome run = longdraw("--headless --frames 3" + prefs() + " " + c.arguments, c.environment);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_THAT(run.errors, testing::StartsWith(c.line));
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    }
}

TEST_F(Longdraw, ARunThatCannotDoWhatItWasAskedExitsWithStatusOne) {
    for (const std::string& arguments :
         {std::string{"--click Nowhere@0"}, std::string{"--screenshot /no/such/folder/shot.png"},
          std::string{"--report /no/such/folder/report.json"}, std::string{"--report /dev/full"},
          std::string{"--screenshot /dev/full"}, "--report " + folder.string()}) {
        const Outcome run = longdraw("--headless --frames 3" + prefs() + " " + arguments);
        EXPECT_EQ(run.status, 1) << arguments << ": " << run.output;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1)
            << arguments << ": " << run.errors;
    }
}

// An output that is a FIFO: one no one reads stops the run before it starts, as any file that cannot be used
// would, instead of leaving it waiting at its end; one with a reader gets the output.
TEST_F(Longdraw, AnOutputFifoWithoutAReaderIsExitTwoAndOneWithAReaderGetsTheOutput) {
    const fs::path fifo = folder / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const char* flag : {"--report", "--screenshot"}) {
        SCOPED_TRACE(flag);
        // Under a time limit, so a run that waits fails here instead of stalling the suite.
        const Outcome run =
            longdraw("--headless --frames 3" + prefs() + " " + flag + " " + fifo.string(), "timeout 60");
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_EQ(run.errors,
                  std::string{"longdraw: "} + flag + ": " + fifo.string() + " is a FIFO no one reads\n");
    }
    const fs::path received = folder / "received.json";
    const std::string command = "cat " + fifo.string() + " >" + received.string() + " & timeout 60 " +
                                LONGDRAW_EXECUTABLE + " --headless --frames 3" + prefs() + " --report " +
                                fifo.string() + "; status=$?; wait; exit $status";
    ASSERT_EQ(std::system(("sh -c '" + command + "'").c_str()), 0);
    EXPECT_EQ(nlohmann::json::parse(readFile(received))["frames"], 3);
}

// A click whose object never came ends the run where it was due, but as any run ends: the settings are
// saved, the report and the match's recording are written, and one line names the click.
TEST_F(Longdraw, AClickThatNeverCameEndsTheRunSavedReportedAndRecorded) {
    const fs::path report = folder / "report.json";
    const Outcome run = longdraw("--headless --scene BirdHunt --pref GAMEMODE=2 --pref PlayerCoins=5 --seed 3"
                                 " --seconds 20 --click Nowhere@2" +
                                 prefs() + " --report " + report.string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.errors, "--click: no UI object \"Nowhere\" on screen\n");
    const nlohmann::json facts = nlohmann::json::parse(readFile(report));
    EXPECT_NEAR(facts["timeSinceLevelLoad"].get<double>(), 2, 0.1) << "the run went on past the miss";
    EXPECT_THAT(readFile(folder / "prefs" / "prefs.json"), testing::HasSubstr("\"PlayerCoins\": 5"));
    ASSERT_TRUE(fs::is_directory(folder / "prefs" / "replays"));
    EXPECT_FALSE(fs::is_empty(folder / "prefs" / "replays")) << "the hunt's recording was not kept";
}

// The temporary folders of killed headless runs are removed by the next one; those of runs still going, a
// link, and folders of another name stay.
TEST_F(Longdraw, AHeadlessRunRemovesTheFoldersKilledRunsLeftAndNothingElse) {
    const fs::path tmp = folder / "tmp";
    const fs::path outside = folder / "outside";
    fs::create_directories(outside);
    std::ofstream{outside / "keep.txt"} << "not the game's";
    const auto now = fs::file_time_type::clock::now();
    struct Left {
        const char* name;
        bool lockFile;
        std::chrono::hours age;
        bool removed;
    };
    const Left cases[] = {
        {"longdraw-run-killed", true, std::chrono::hours{1}, true},
        {"longdraw-run-oldbld", false, std::chrono::hours{48}, true},
        {"longdraw-run-newbld", false, std::chrono::hours{1}, false},
        {"longdraw-run-runner", true, std::chrono::hours{1}, false}, // locked below: a run still going
        {"longdraw-run-longer-name", true, std::chrono::hours{1}, false},
    };
    int held = -1;
    for (const Left& left : cases) {
        const fs::path made = tmp / left.name;
        fs::create_directories(made);
        std::ofstream{made / "prefs.json"} << "{}";
        fs::create_directory_symlink(outside, made / "link");
        if (left.lockFile)
            std::ofstream{made / "owner.lock"};
        if (std::string_view{left.name} == "longdraw-run-runner") {
            held = ::open((made / "owner.lock").c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(::flock(held, LOCK_EX), 0);
        }
        fs::last_write_time(made, now - left.age);
    }
    fs::create_directory_symlink(outside, tmp / "longdraw-run-linked");
    fs::last_write_time(outside, now - std::chrono::hours{48});

    const Outcome run = longdraw("--headless --frames 2", "TMPDIR=" + tmp.string());
    ::close(held);
    ASSERT_EQ(run.status, 0) << run.output;
    for (const Left& left : cases)
        EXPECT_EQ(fs::exists(tmp / left.name), !left.removed) << left.name;
    EXPECT_TRUE(fs::is_symlink(tmp / "longdraw-run-linked"));
    EXPECT_TRUE(fs::exists(outside / "keep.txt")) << "a link was followed";
}

// A disk that fills up, for any user: past a file-size limit every write fails as on a full disk, whether
// the shell ignores the limit's signal or leaves it to the game. What fits is saved, key by key, a hunt's
// prize among it; what does not, a prize still owed among it, is named on standard error and in the report,
// which goes through a pipe the limit does not touch.
TEST_F(Longdraw, SettingsThatCannotBeSavedAreExitOneAndTheReportNamesThem) {
    const std::string big(9000, 'x');
    const std::string bigPref = " --pref PlayerCoins=40 --pref 'Big=\"" + big + "\"'";
    // A seed whose bot hunt ends well within the run, so its prize is paid.
    const std::string hunt = " --scene BirdHunt --pref GAMEMODE=2 --bot --seed 15 --seconds 120";
    struct FullDisk {
        const char* why;
        const char* limit;
        std::string arguments;
        std::vector<std::string> unsaved;
        std::vector<std::string> saved;
    };
    const FullDisk cases[] = {
        {"the signal ignored by the shell",
         "ulimit -f 4; trap '' XFSZ",
         " --scene Sample --frames 3" + bigPref,
         {"Big"},
         {"PlayerCoins"}},
        {"the signal left to the game",
         "ulimit -f 4",
         " --scene Sample --frames 3" + bigPref,
         {"Big"},
         {"PlayerCoins"}},
        {"a hunt's prize beside a text too long",
         "ulimit -f 4",
         hunt + bigPref,
         {"Big"},
         {"AchBestHunt", "AchBirds", "AchCoinsEarned", "AchHunts", "BirdHuntBestScore", "GAMEMODE",
          "PlayerCoins"}},
        {"a hunt's prize on a disk that takes nothing",
         "ulimit -f 0",
         hunt,
         {"AchBestHunt", "AchBirds", "AchCoinsEarned", "AchHunts", "BirdHuntBestScore", "GAMEMODE",
          "PlayerCoins"},
         {}},
    };
    for (const FullDisk& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(folder / "prefs");
        const fs::path script = folder / "full-disk.sh";
        // Only the game is under the limit: its standard error goes through a pipe to a file outside it.
        std::ofstream{script} << "set -o pipefail\n{ (" + std::string{c.limit} +
                                     "; exec \"$@\" 3>&4 >/dev/null) 2>&1 | cat >" +
                                     (folder / "stderr.txt").string() + "; } 4>&1\n";
        const std::string command = "bash " + script.string() + " " + LONGDRAW_EXECUTABLE + " --headless" +
                                    c.arguments + prefs() + " --report /dev/fd/3";
        std::string report;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        while (const std::size_t read = fread(buffer, 1, sizeof buffer, pipe))
            report.append(buffer, read);
        const int raw = pclose(pipe);
        const std::string errors = readFile(folder / "stderr.txt");
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << errors;
        std::string keys;
        for (const std::string& key : c.unsaved)
            keys += (keys.empty() ? "" : ", ") + key;
        EXPECT_THAT(errors, testing::HasSubstr("The settings of this run were not saved (" + keys + ")"));
        const nlohmann::json facts = nlohmann::json::parse(report);
        EXPECT_EQ(facts["unsavedSettings"], nlohmann::json(c.unsaved));
        const std::string file = readFile(folder / "prefs" / "prefs.json");
        const nlohmann::json onDisk = file.empty() ? nlohmann::json::object() : nlohmann::json::parse(file);
        std::vector<std::string> saved;
        for (const auto& [key, value] : onDisk.items())
            saved.push_back(key);
        EXPECT_EQ(saved, c.saved);
        if (!c.saved.empty()) {
            EXPECT_EQ(facts["settings"]["PlayerCoins"], onDisk["PlayerCoins"])
                << "the prize paid is not the one saved";
        }
    }
}

TEST_F(Longdraw, AHeadlessRunLeavesThePlayersSettingsAloneUnlessToldAndCleansUp) {
    fs::create_directories(folder / "tmp");
    const std::string environment = desktopFolders() + " TMPDIR=" + (folder / "tmp").string();
    const Outcome run = longdraw("--headless --frames 2 --pref PlayerCoins=7", environment);
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* desktop : {"data", "config", "state", "home"})
        EXPECT_FALSE(fs::exists(folder / desktop)) << desktop;
    EXPECT_TRUE(fs::is_empty(folder / "tmp")) << "its own folder is gone";
}

TEST_F(Longdraw, TheWindowedGameWithoutADisplaySaysSoAndExitsWithStatusTwo) {
    const std::string environment = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER" + desktopFolders();
    const Outcome run = longdraw("--frames 2", environment);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_THAT(run.errors, testing::HasSubstr("display")) << run.output;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_FALSE(fs::exists(folder / "data" / "longdraw" / "prefs.json"));
}

// A window on a 1024x768 screen opens inside it, shrunk to the screen's width; closed, it leaves its place
// in the store, and the next run opens where the player left it, unless that no longer fits the screen.
TEST_F(Longdraw, TheWindowFitsASmallScreenAndOpensWhereItWasLeft) {
    const VirtualDisplay screen{"1024x768x24"};
    if (screen.name().empty())
        GTEST_SKIP() << "no Xvfb";
    const std::string environment =
        "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_RENDER_DRIVER=software DISPLAY=" + screen.name() +
        " XDG_DATA_HOME=" + (folder / "data").string();
    const fs::path store = folder / "prefs" / "prefs.json";
    const auto placeAfterRun = [&](const nlohmann::json& before) {
        fs::create_directories(store.parent_path());
        std::ofstream{store} << before.dump();
        const Outcome run = longdraw("--windowed --scene Sample --frames 3" + prefs(), environment);
        EXPECT_EQ(run.status, 0) << run.output;
        const nlohmann::json after = nlohmann::json::parse(readFile(store));
        return std::vector<int>{after.value("WindowX", -1), after.value("WindowY", -1),
                                after.value("WindowWidth", -1), after.value("WindowHeight", -1)};
    };
    const auto place = [](int x, int y, int width, int height) {
        return nlohmann::json{
            {"WindowX", x}, {"WindowY", y}, {"WindowWidth", width}, {"WindowHeight", height}};
    };
    const struct Case {
        const char* what;
        nlohmann::json stored;
        std::vector<int> opened;
    } cases[] = {
        {"first run: inside the screen, centred", nlohmann::json::object(), {0, 96, 1024, 576}},
        {"moved and resized by the player", place(40, 150, 800, 450), {40, 150, 800, 450}},
        {"left on a larger screen", place(-127, 24, 1280, 720), {0, 96, 1024, 576}},
        {"left on a screen now gone", place(1500, 200, 640, 360), {0, 96, 1024, 576}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeAfterRun(c.stored), c.opened) << c.what;
}

// The desktop game keeps its files where the desktop expects them. A data folder of the layout that kept
// everything in one place gives its preferences to the config folder and its log to the state folder;
// coins and replays stay, and nothing is lost.
TEST_F(Longdraw, TheDesktopGameMovesAnOldDataFolderIntoTheXdgFoldersWithoutLoss) {
    const VirtualDisplay screen{"1024x768x24"};
    if (screen.name().empty())
        GTEST_SKIP() << "no Xvfb";
    const fs::path data = folder / "data" / "longdraw";
    const fs::path config = folder / "config" / "longdraw";
    const fs::path state = folder / "state" / "longdraw";
    fs::create_directories(data / "replays");
    std::ofstream{data / "prefs.json"} << R"({"PlayerCoins": 4321, "MusicVolume": 35, "WindowFullscreen": 0,
        "WindowX": 40, "WindowY": 150, "WindowWidth": 800, "WindowHeight": 450})";
    std::ofstream{data / "replays" / "kept.json"} << "a recording";
    std::ofstream{data / "longdraw.log"} << "the last run's log\n";
    const std::string environment =
        "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_RENDER_DRIVER=software DISPLAY=" + screen.name() +
        desktopFolders();
    const Outcome run = longdraw("--windowed --scene Sample --frames 3", environment);
    ASSERT_EQ(run.status, 0) << run.output;

    const nlohmann::json kept = nlohmann::json::parse(readFile(data / "prefs.json"));
    EXPECT_EQ(kept, nlohmann::json::parse(R"({"PlayerCoins": 4321})"));
    const nlohmann::json preferences = nlohmann::json::parse(readFile(config / "prefs.json"));
    EXPECT_EQ(preferences.value("MusicVolume", -1), 35);
    EXPECT_EQ(preferences.value("WindowWidth", -1), 800) << preferences.dump();
    EXPECT_EQ(readFile(data / "replays" / "kept.json"), "a recording");
    EXPECT_EQ(readFile(state / "longdraw.log.1"), "the last run's log\n");
    EXPECT_TRUE(fs::exists(state / "longdraw.log"));
    EXPECT_FALSE(fs::exists(data / "longdraw.log"));
}

// Debug lines go to the data folder's log file; the terminal stays quiet unless --verbose asks.
TEST_F(Longdraw, ABotDuelIsQuietOnTheTerminalAndKeepsItsLinesInTheLogFile) {
    const std::string duel =
        "--headless --scene Game --pref GAMEMODE=1 --bot --seed 3 --seconds 12" + prefs();
    const Outcome quiet = longdraw(duel);
    ASSERT_EQ(quiet.status, 0) << quiet.output;
    EXPECT_EQ(quiet.output, "") << "nothing on standard output or error";
    // Read before the second run, which starts a new log and moves this one to longdraw.log.1.
    const std::string logged = readFile(folder / "prefs" / "longdraw.log");
    EXPECT_THAT(logged, testing::HasSubstr("shootPower: "));

    const Outcome verbose = longdraw(duel + " --verbose");
    ASSERT_EQ(verbose.status, 0) << verbose.output;
    EXPECT_THAT(verbose.output, testing::HasSubstr("shootPower: "));
    // With --verbose the debug lines go to standard output; standard error is left for failures.
    EXPECT_EQ(verbose.errors, "");
    // Equal text shows that the old log was moved whole, with nothing of the second run added to
    // it.
    EXPECT_EQ(readFile(folder / "prefs" / "longdraw.log.1"), logged) << "the run before is kept once";
}

TEST_F(Longdraw, HelpAndVersionAnswerWithStatusZero) {
    const Outcome help = longdraw("-h");
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_THAT(help.output, testing::HasSubstr("Scenes: Boot, Menu, Game, BirdHunt"));
    EXPECT_THAT(help.output, testing::HasSubstr("Exit status:"));
    const Outcome version = longdraw("--version");
    EXPECT_EQ(version.status, 0) << version.output;
    // MatchesRegex must match the whole output, so nothing may stand before the name or after the
    // line break.
    EXPECT_THAT(version.output, testing::MatchesRegex("longdraw [0-9]+\\.[0-9]+\\.[0-9]+\n"));
    // The --flag=value spelling is tried here on the real program, and the report file shows that
    // the value was read.
    const Outcome joined =
        longdraw("--headless --frames=2 --report=" + (folder / "r.json").string() + prefs());
    EXPECT_EQ(joined.status, 0) << joined.output;
    EXPECT_TRUE(fs::exists(folder / "r.json"));
}

// The bot's hunt leaves its recording in the --prefs folder; played back from that file, the run ends on the
// same result panel (the --pref value the hunt's result read included) a few seconds after the result, as
// the recording does, paying its own store what the hunt paid the player's and the player nothing; a copy
// damaged by one character is refused in one line.
TEST_F(Longdraw, AReplayEndsInTheRecordedMatchsReportAndADamagedOneIsRefused) {
    const fs::path played = folder / "played.json", replayed = folder / "replayed.json";
    // A seed whose bot hunt ends well within the 90 s, so its result panel shows the best score and its
    // recording ends before them.
    const Outcome hunt = longdraw("--headless --scene BirdHunt --pref GAMEMODE=2 --pref BirdHuntBestScore=99"
                                  " --bot --seed 15 --seconds 90" +
                                  prefs() + " --report " + played.string());
    ASSERT_EQ(hunt.status, 0) << hunt.output;
    EXPECT_THAT(readFile(played), testing::HasSubstr("Best Score: 99")) << "the --pref missed the hunt";
    std::vector<fs::path> recordings;
    for (const auto& entry : fs::directory_iterator(folder / "prefs" / "replays"))
        if (entry.path().extension() == ".json")
            recordings.push_back(entry.path());
    ASSERT_EQ(recordings.size(), 1u);
    const std::string storeBefore = readFile(folder / "prefs" / "prefs.json");

    const Outcome replay = longdraw("--headless --replay " + recordings[0].string() + prefs() + " --report " +
                                    replayed.string());
    ASSERT_EQ(replay.status, 0) << replay.output;
    nlohmann::json again = nlohmann::json::parse(readFile(replayed));
    const nlohmann::json first = nlohmann::json::parse(readFile(played));
    EXPECT_GE(again["replay"]["checkpointsMet"], 1);
    // The achievements count the match played, never its playback.
    nlohmann::json playedWithoutAchievements = first["settings"];
    for (const auto& [key, value] : first["settings"].items())
        if (key.starts_with("Ach"))
            playedWithoutAchievements.erase(key);
    EXPECT_EQ(again["replay"], nlohmann::json({{"checkpointsMet", again["replay"]["checkpointsMet"]},
                                               {"settings", playedWithoutAchievements},
                                               {"wentItsOwnWay", nullptr}}));
    EXPECT_LT(again["timeSinceLevelLoad"], first["timeSinceLevelLoad"])
        << "frames after the result were kept";
    for (const char* key : {"scene", "settings", "unsavedSettings", "texts"})
        EXPECT_EQ(again[key], first[key]) << key;
    EXPECT_EQ(readFile(folder / "prefs" / "prefs.json"), storeBefore) << "the replay paid the player";

    std::string text = readFile(recordings[0]);
    text[text.size() / 2] = text[text.size() / 2] == '1' ? '2' : '1';
    std::ofstream{folder / "damaged.json"} << text;
    const Outcome refused = longdraw("--headless --replay " + (folder / "damaged.json").string() + prefs());
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_THAT(refused.errors, testing::HasSubstr("damaged.json is damaged")) << refused.errors;
    EXPECT_EQ(std::count(refused.errors.begin(), refused.errors.end(), '\n'), 1) << refused.errors;
}

// A text that is not UTF-8 in the store (a --pref value) is kept in the recording, which plays as recorded.
TEST_F(Longdraw, ASettingsTextOfAnyBytesIsRecordedAndPlaysBack) {
    const fs::path recording = recordHunt(" --pref 'PlayerName=\"Ann $(printf '\\377\\376')\"'");
    ASSERT_FALSE(recording.empty());
    const fs::path report = folder / "replayed.json";
    const Outcome replay =
        longdraw("--headless --replay " + recording.string() + prefs() + " --report " + report.string());
    EXPECT_EQ(replay.status, 0) << replay.output;
    const nlohmann::json facts = nlohmann::json::parse(readFile(report));
    EXPECT_EQ(facts["replay"]["wentItsOwnWay"], nullptr);
    EXPECT_THAT(facts["replay"]["settings"]["PlayerName"].get<std::string>(), testing::StartsWith("Ann "));
}

struct ReplayEdit {
    const char* what;
    void (*change)(nlohmann::json& body);
    const char* said;
};

// A recording that asks for too much, holds the wrong types or was made by another build or over other
// data is refused with exit 2 and one line naming the file; one that plays but parts from its checkpoints
// ends with exit 1, and its report says how.
TEST_F(Longdraw, AReplayThatCannotBePlayedIsRefusedAndOneThatPartsWaysIsAFailure) {
    const fs::path recording = recordHunt();
    ASSERT_FALSE(recording.empty());
    const nlohmann::json body = replayBody(readFile(recording));
    const fs::path edited = folder / "edited.json";
    const std::vector<ReplayEdit> edits{
        {"half a billion frames",
         [](nlohmann::json& b) {
             b["frames"] = 536870912;
             b["deltas"] = {{0.016, 536870912}};
         },
         "is damaged (it asks for 536870912 frames"},
        {"notes of a number", [](nlohmann::json& b) { b["notes"] = 5; }, "is damaged (its notes"},
        {"a note of a text", [](nlohmann::json& b) { b["notes"]["botClosedAds"] = "yes"; },
         "is damaged (its note botClosedAds"},
        {"a touch of a text", [](nlohmann::json& b) { b["input"][0]["touches"] = {"x"}; },
         "is damaged (a touch"},
        {"another build", [](nlohmann::json& b) { b["build"] = "0"; }, "was recorded by another build"},
        {"other data", [](nlohmann::json& b) { b["data"] = "0"; }, "was recorded over other game data"},
    };
    for (const ReplayEdit& edit : edits) {
        nlohmann::json changed = body;
        edit.change(changed);
        std::ofstream{edited} << sealedReplay(changed);
        const Outcome refused = longdraw("--headless --replay " + edited.string() + prefs());
        EXPECT_EQ(refused.status, 2) << edit.what << ": " << refused.output;
        EXPECT_THAT(refused.errors, testing::HasSubstr("the replay " + edited.string() + " " + edit.said))
            << edit.what;
        EXPECT_EQ(std::count(refused.errors.begin(), refused.errors.end(), '\n'), 1) << refused.errors;
    }

    nlohmann::json parted = body;
    parted["checkpoints"][0]["facts"]["birdsHit"] = 99;
    std::ofstream{edited} << sealedReplay(parted);
    const fs::path report = folder / "report.json";
    const Outcome played =
        longdraw("--headless --replay " + edited.string() + prefs() + " --report " + report.string());
    EXPECT_EQ(played.status, 1) << played.output;
    EXPECT_THAT(played.errors, testing::HasSubstr("did not play as it was recorded"));
    EXPECT_THAT(nlohmann::json::parse(readFile(report))["replay"]["wentItsOwnWay"].get<std::string>(),
                testing::HasSubstr("\"birdsHit\":99"));
}

TEST_F(Longdraw, QuittingFromTheMenuEndsTheRunAndSavesAsClosingTheWindowDoes) {
    const fs::path report = folder / "report.json";
    const Outcome run =
        longdraw("--headless --scene Menu --seconds 30 --click QuitButton@1 --click QuitYes@1.5"
                 " --pref PlayerCoins=9" +
                 prefs() + " --report " + report.string());
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in{report};
    const nlohmann::json facts = nlohmann::json::parse(in);
    // Yes at 1.5 s falls at about frame 90, so 120 leaves some room, while the full 30 s would be
    // 1800 frames.
    EXPECT_LT(facts["frames"].get<int>(), 120) << "the run ended at Yes, not after 30 s";
    EXPECT_THAT(readFile(folder / "prefs" / "prefs.json"), testing::HasSubstr("\"PlayerCoins\": 9"));
}

// The balance report plays its duels at every skill level and writes one row of figures per level.
TEST_F(Longdraw, TheBalanceReportPlaysEachLevelAndWritesItsRows) {
    const fs::path csv = folder / "balance.csv";
    const Outcome run = longdraw("--balance 2 --csv " + csv.string());
    ASSERT_EQ(run.status, 0) << run.output;
    // The line break before the name and the space after it tie each level to the start of a
    // printed row.
    for (const char* level : {"Easy", "Normal", "Hard", "Deadeye"})
        EXPECT_THAT(run.output, testing::HasSubstr(std::string{"\n"} + level + " ")) << run.output;
    std::istringstream rows{readFile(csv)};
    std::string header;
    // Takes the header off first, so that the loop below sees only rows of figures.
    std::getline(rows, header);
    EXPECT_THAT(header, testing::StartsWith("level,duels,unfinished,enemy_shots,enemy_hits,enemy_hit_rate"));
    std::vector<std::string> levels;
    for (std::string row; std::getline(rows, row);) {
        levels.push_back(row.substr(0, row.find(',')));
        EXPECT_THAT(row, testing::HasSubstr(",2,0,")) << "two duels, none unfinished: " << row;
    }
    // Compares the whole list, so a level that is left out, repeated or out of order fails.
    EXPECT_EQ(levels, (std::vector<std::string>{"Easy", "Normal", "Hard", "Deadeye"}));
}

// Held to one CPU, as taskset or a container may hold it, the report plays on one worker, not one per CPU
// of the machine; --jobs sets the count.
TEST_F(Longdraw, TheBalanceReportPlaysOnTheCpusItMayUseOrOnTheJobsAsked) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int first = 0;
    while (!CPU_ISSET(first, &allowed))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    // The executable inherits this thread's CPUs; the rest of the suite gets them back.
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const Outcome held = longdraw("--balance 1");
    sched_setaffinity(0, sizeof allowed, &allowed);
    ASSERT_EQ(held.status, 0) << held.output;
    EXPECT_THAT(held.output, testing::HasSubstr("4 duels in")) << held.output;
    EXPECT_THAT(held.output, testing::HasSubstr("over 1 process\n")) << held.output;

    const Outcome asked = longdraw("--balance 1 --jobs 2");
    ASSERT_EQ(asked.status, 0) << asked.output;
    EXPECT_THAT(asked.output, testing::HasSubstr("over 2 processes\n")) << asked.output;
}

// Over one fixed set of seeded duels each level is harder than the one below it: the enemy hits more often,
// a Deadeye every time, a Hard one misses now and then, and the bot wins less often.
TEST_F(Longdraw, EachLevelOfTheBalanceReportIsHarderThanTheOneBelow) {
    const fs::path csv = folder / "balance.csv";
    const Outcome run = longdraw("--balance 30 --seed 1 --jobs 4 --csv " + csv.string());
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream rows{readFile(csv)};
    std::string line;
    std::getline(rows, line);
    std::vector<double> enemyHits, playerWins;
    while (std::getline(rows, line)) {
        std::vector<std::string> cells;
        std::istringstream row{line};
        for (std::string cell; std::getline(row, cell, ',');)
            cells.push_back(cell);
        ASSERT_GE(cells.size(), 11u) << line;
        enemyHits.push_back(std::stod(cells[5]));
        playerWins.push_back(std::stod(cells[10]));
    }
    ASSERT_EQ(enemyHits.size(), 4u) << run.output;
    for (std::size_t level = 1; level < 4; ++level) {
        EXPECT_GT(enemyHits[level], enemyHits[level - 1]) << run.output;
        EXPECT_LT(playerWins[level], playerWins[level - 1]) << run.output;
    }
    EXPECT_EQ(enemyHits[3], 1) << run.output;
    EXPECT_LT(enemyHits[2], 0.93) << "the hard enemy hits almost as a Deadeye does\n" << run.output;
}

// A bot's duel played back from its file meets every checkpoint of the recording and ends on the same
// report, whether headless, at 2x or 4x, skipped from the replay's bar (fewer frames shown, the same frames
// stepped), or in a window, whose frames take real time and whose focus and hands stay out of the game.
TEST_F(Longdraw, AReplayPlaysAsRecordedInAWindowAtEachSpeedAndWhenSkipped) {
    const Outcome duel = longdraw("--headless --scene Game --bot --seed 4 --seconds 15" + prefs());
    ASSERT_EQ(duel.status, 0) << duel.output;
    std::vector<fs::path> recordings;
    for (const auto& entry : fs::directory_iterator(folder / "prefs" / "replays"))
        recordings.push_back(entry.path());
    ASSERT_EQ(recordings.size(), 1u);
    const fs::path report = folder / "replayed.json";
    const auto replayed = [&](const std::string& how, const std::string& environment = "") {
        const Outcome run = longdraw(how + " --replay " + recordings[0].string() + " --prefs " +
                                         (folder / "watcher").string() + " --report " + report.string(),
                                     environment);
        EXPECT_EQ(run.status, 0) << how << ": " << run.output;
        return nlohmann::json::parse(readFile(report));
    };
    const nlohmann::json headless = replayed("--headless");
    ASSERT_EQ(headless["replay"]["wentItsOwnWay"], nullptr);
    ASSERT_GE(headless["replay"]["checkpointsMet"], 2) << "the recording holds too few checkpoints";
    const auto sameEnd = [&](const nlohmann::json& other, const char* what) {
        for (const char* key : {"replay", "scene", "timeSinceLevelLoad", "texts"})
            EXPECT_EQ(other[key], headless[key]) << what << ": " << key;
    };
    const struct Case {
        const char* what;
        const char* click;
        int mostFrames;
    } cases[] = {
        {"2x", "ReplayBar/Panel/Speed2@0.2", 500},
        {"4x", "ReplayBar/Panel/Speed4@0.2", 260},
        // A skip shows a frame per 0.05 s of wall time spent stepping unseen ones, so a slow or busy
        // machine shows more of them; still far fewer than 4x.
        {"skipped", "ReplayBar/Panel/Skip@0.2", 100},
    };
    for (const Case& c : cases) {
        const nlohmann::json faster = replayed(std::string{"--headless --click "} + c.click);
        sameEnd(faster, c.what);
        EXPECT_LE(faster["frames"], c.mostFrames) << c.what;
    }

    const VirtualDisplay screen{"1280x720x24"};
    if (screen.name().empty())
        GTEST_SKIP() << "no Xvfb";
    const nlohmann::json windowed =
        replayed("--windowed --click ReplayBar/Panel/Speed4@0.2",
                 "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_RENDER_DRIVER=software DISPLAY=" + screen.name() +
                     desktopFolders());
    sameEnd(windowed, "in a window");
}
