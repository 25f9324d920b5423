#include "ScreenshotFile.h"

#include "TestFolder.h"
#include "engine/Log.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
    std::ifstream in{file};
    return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}

} // namespace

// F12 pressed again within the second, or by another copy of the game: each picture gets a name of its own,
// and one already there (or a link planted at its name) is never written over.
TEST(ScreenshotFile, EveryPressInOneSecondGetsANewFileAndNoneIsReplaced) {
    const fs::path folder = testFolder();
    const std::time_t at = 1700000000;
    const std::optional<fs::path> first = reserveScreenshotFile(folder, at);
    ASSERT_TRUE(first);
    std::ofstream{*first} << "the first picture";
    fs::create_symlink(folder / "elsewhere.png",
                       first->string().substr(0, first->string().size() - 4) + "-2.png");
    const std::optional<fs::path> second = reserveScreenshotFile(folder, at);
    const std::optional<fs::path> third = reserveScreenshotFile(folder, at);
    ASSERT_TRUE(second && third);
    EXPECT_THAT(first->filename().string(), testing::MatchesRegex("screenshot-[0-9]{8}-[0-9]{6}\\.png"));
    EXPECT_THAT(second->filename().string(), testing::EndsWith("-3.png"));
    EXPECT_THAT(third->filename().string(), testing::EndsWith("-4.png"));
    EXPECT_EQ(readFile(*first), "the first picture");
    EXPECT_FALSE(fs::exists(folder / "elsewhere.png")) << "a link was followed";

    engine::LogCapture log;
    EXPECT_FALSE(reserveScreenshotFile(folder / "no-such-folder", at));
    EXPECT_THAT(log.text(), testing::HasSubstr("Could not save a screenshot in"));
}
