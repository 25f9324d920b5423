/*
 * Follows a line given to log() or logError() to the places it can end up: a capture object, a
 * size-bounded file with one older run beside it, and stdout or stderr. Capture, open file and
 * echo are state outside the tests' own objects, so each test ends what it began.
 */
#include "engine/Log.h"

#include "TestFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {
// A file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in{file};
    return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}
} // namespace

TEST(Log, CaptureSeesEveryLineUntilItEnds) {
    {
        engine::LogCapture capture;
        engine::log("whosTurn: Player");
        engine::log("second");
        EXPECT_EQ(capture.text(), "whosTurn: Player\nsecond\n");
    }
    testing::internal::CaptureStdout();
    engine::log("after");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "after\n");
}

TEST(Log, TheFileKeepsTwoRunsAndStopsAtItsSizeWhileTheTerminalHearsOnlyErrors) {
    const std::filesystem::path file = testFolder() / "data" / "game.log";
    engine::setLogEcho(false);
    ASSERT_TRUE(engine::openLogFile(file));
    engine::log("first run");
    ASSERT_TRUE(engine::openLogFile(file));
    engine::log("second run");
    // "third run" and "went wrong" take 10 + 11 bytes with their newlines; the 32 bytes of the
    // last line would make 53, past the 40 allowed. This opening also puts the second run at ".1",
    // over the first.
    ASSERT_TRUE(engine::openLogFile(file, 40));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    engine::log("third run");
    engine::logError("went wrong");
    engine::log("a line too many for forty bytes");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    engine::closeLogFile();
    // The test above counts on ordinary lines reaching stdout.
    engine::setLogEcho(true);

    EXPECT_EQ(out, "");
    EXPECT_EQ(errors, "went wrong\n");
    EXPECT_EQ(readFile(file.string() + ".1"), "second run\n");
    EXPECT_EQ(readFile(file.string() + ".1").find("first"), std::string::npos) << "two runs, not three";
    const std::string third = readFile(file);
    EXPECT_TRUE(third.starts_with("third run\nwent wrong\n")) << third;
    EXPECT_EQ(third.find("too many"), std::string::npos);
    EXPECT_NE(third.find("full"), std::string::npos) << third;
}

TEST(Log, EveryLineStaysOneLineWithControlsAndBadBytesEscaped) {
    // Valid UTF-8 passes unchanged, but a control such as U+009B is written as its code point;
    // bytes that form no valid character are escaped one by one. The "c1" literal is split because
    // the c of "control" is a hex digit and would join the \x9b escape.
    const std::pair<std::string, std::string> cases[] = {
        {"plain text, caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xaf",
         "plain text, caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xaf"},
        {"a\nforged line", "a\\nforged line"},
        {"tab\there\rback", "tab\\there\\rback"},
        {std::string{"nul"} + '\0' + "byte", "nul\\x00byte"},
        {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
        {"lone \xff\xfe bytes", "lone \\xff\\xfe bytes"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"c1 \xc2\x9b"
         "control",
         "c1 \\u009bcontrol"},
        {"quotes \"and\" back\\slash", "quotes \"and\" back\\slash"},
    };
    for (const auto& [line, logged] : cases) {
        engine::LogCapture capture;
        engine::log(line);
        engine::logError(line);
        EXPECT_EQ(capture.text(), logged + "\n" + logged + "\n");
    }
}
