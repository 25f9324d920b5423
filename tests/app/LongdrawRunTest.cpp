#include "TestFolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs the real executable headless with its own settings folder; standard error joins the output.
Outcome longdraw(const std::string& arguments) {
    const std::string command = std::string{LONGDRAW_EXECUTABLE} + " " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (const std::size_t read = fread(buffer, 1, sizeof buffer, pipe))
        outcome.output.append(buffer, read);
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

class Longdraw : public testing::Test {
protected:
    std::string prefs() const { return " --prefs " + (folder / "prefs").string(); }
    const fs::path folder = testFolder();
};

} // namespace

TEST_F(Longdraw, AHeadlessRunReportsSceneTimeFramesAndSettings) {
    const fs::path report = folder / "report.json";
    const Outcome run = longdraw(
        "--headless --scene Sample --seconds 1 --seed 3 --pref PlayerCoins=40 --pref 'LastCheckDate=\"x\"'" +
        prefs() + " --report " + report.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("tick 1"), std::string::npos) << run.output;
    std::ifstream in{report};
    const nlohmann::json facts = nlohmann::json::parse(in);
    EXPECT_EQ(facts["scene"], "Sample");
    EXPECT_EQ(facts["frames"], 60);
    EXPECT_NEAR(facts["timeSinceLevelLoad"].get<double>(), 1.0, 1e-4);
    EXPECT_EQ(facts["settings"]["PlayerCoins"], 40);
    EXPECT_EQ(facts["settings"]["LastCheckDate"], "x");
    EXPECT_TRUE(facts["texts"].is_array());
}

TEST_F(Longdraw, AScriptedClickReachesItsButtonAndTheScreenshotShowsTheScene) {
    const fs::path report = folder / "report.json";
    const fs::path shot = folder / "shot.png";
    const Outcome run = longdraw(
        "--headless --scene Sample --seconds 1 --click SoundButton@0.5 --click Nowhere@0.6 --screenshot " +
        shot.string() + " --size 640x360" + prefs() + " --report " + report.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("sample button: played throw"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("no UI object \"Nowhere\""), std::string::npos) << run.output;
    std::ifstream in{report};
    const nlohmann::json facts = nlohmann::json::parse(in);
    EXPECT_THAT(facts["texts"],
                testing::Contains(nlohmann::json{{"object", "Title"}, {"text", "Long Draw"}}));
    std::ifstream png{shot, std::ios::binary};
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
}

TEST_F(Longdraw, BadFlagsOrDataExitWithStatusTwoAndTouchNothing) {
    for (const std::string arguments : {"--frames", "--bogus", "--scene Nowhere",
                                        "--settings /no/such/file.json", "--assets /no/such/folder"}) {
        const Outcome run =
            longdraw("--headless --frames 1 --pref PlayerCoins=5" + prefs() + " " + arguments);
        EXPECT_EQ(run.status, 2) << arguments << ": " << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    EXPECT_FALSE(fs::exists(folder / "prefs" / "prefs.json"));
}
