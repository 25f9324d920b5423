/*
 * Checks the command line parser from both sides: what accepted flags put into Options, and how
 * refused ones are reported through UsageError. Refusals are written as tables run by
 * expectVerdicts, which looks for a fragment of the message so that the rest of its wording may
 * change. Accepted flags are checked field by field or by a predicate for each case. The help and
 * version texts are searched for the words a user needs.
 */
#include "CommandLine.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A command line and the words its one-line refusal must name; empty: accepted.
struct Verdict {
    std::vector<std::string> arguments;
    std::string named;
};

// Runs every case even after one fails, since EXPECT records a failure and goes on; the joined
// arguments in each message tell which case it was. An exception other than UsageError is not
// caught here, so it ends the whole test as a failure.
void expectVerdicts(const std::vector<Verdict>& cases) {
    for (const Verdict& c : cases) {
        std::string joined;
        for (const std::string& argument : c.arguments)
            joined += argument + " ";
        try {
            parseCommandLine(c.arguments);
            // Reached when the parser did not throw, which is right just for a case that names
            // nothing.
            EXPECT_TRUE(c.named.empty()) << joined << "was accepted";
        } catch (const UsageError& error) {
            const std::string message = error.what();
            EXPECT_FALSE(c.named.empty()) << joined << "was refused: " << message;
            // An empty text is found at position 0 of any message, so a wrongly refused case is
            // reported by the check above and not a second time here.
            EXPECT_NE(message.find(c.named), std::string::npos) << joined << ": " << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << joined << ": " << message;
        }
    }
}

} // namespace

// Puts many flags on one line, so a flag that took a word too many or too few would upset those
// after it. The repeated --pref and --click must add entries in the order given, not replace the
// earlier ones.
TEST(CommandLine, ReadsEveryFlag) {
    const Options options = parseCommandLine({"--scene",
                                              "Game",
                                              "--headless",
                                              "--dt",
                                              "0.02",
                                              "--frames",
                                              "300",
                                              "--seed",
                                              "9",
                                              "--today",
                                              "2028-02-29",
                                              "--pref",
                                              "PlayerCoins=12",
                                              "--pref",
                                              "LastCheckDate=\"2026-12-01\"",
                                              "--size",
                                              "640x360",
                                              "--click",
                                              "PlayButton@1.5",
                                              "--click",
                                              "A@B@2",
                                              "--bot",
                                              "--windowed"});
    EXPECT_EQ(options.scene, "Game");
    // The day is kept as one number, year * 10000 + month * 100 + day: 2028 * 10000 + 2 * 100 + 29
    // = 20280229.
    EXPECT_EQ(options.today, 20280229) << "a leap day";
    EXPECT_TRUE(options.headless);
    EXPECT_DOUBLE_EQ(options.frameDelta, 0.02);
    EXPECT_EQ(options.frames, 300u);
    EXPECT_EQ(options.seed, 9u);
    ASSERT_EQ(options.prefs.size(), 2u);
    // The value's spelling decides its type: a bare 12 is stored as an int, a quoted text as a
    // string without its quotes. std::get throws if the other type is held, which fails the test.
    EXPECT_EQ(std::get<int>(options.prefs[0].second), 12);
    EXPECT_EQ(std::get<std::string>(options.prefs[1].second), "2026-12-01");
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 360);
    ASSERT_EQ(options.clicks.size(), 2u);
    EXPECT_EQ(options.clicks[0].objectName, "PlayButton");
    EXPECT_DOUBLE_EQ(options.clicks[0].atSeconds, 1.5);
    EXPECT_EQ(options.clicks[1].objectName, "A@B") << "the time follows the last @";
    EXPECT_TRUE(options.bot);
    EXPECT_EQ(options.fullscreen, false);
}

// Covers missing values, malformed ones and numbers just past their type. 18446744073709551616 is
// one more than the largest 64-bit unsigned value, and 3000000000 does not fit a 32-bit int, so
// both must be refused rather than wrapped round. 2027 is no leap year, so its 29 February is
// refused though the form is right, while 2027-1-5 is refused for lacking the padding zeros.
TEST(CommandLine, BadFlagsAreNamedInOneLine) {
    expectVerdicts({
        {{"--bogus"}, "--bogus"},
        {{"--scene"}, "--scene needs a value"},
        {{"--dt", "fast"}, "--dt"},
        {{"--dt", "-1"}, "positive"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--pref", "PlayerCoins"}, "KEY=VALUE"},
        {{"--pref", "PlayerCoins=lots"}, "PlayerCoins"},
        {{"--size", "100"}, "WxH"},
        {{"--size", "1x1"}, "16x16"},
        {{"--click", "Play"}, "NAME@SECONDS"},
        {{"--click", "Play@-2"}, "negative"},
        {{"--seed", "-1"}, "--seed: -1 is out of range (0 to 18446744073709551615)"},
        {{"--seed", "18446744073709551616"}, "out of range"},
        {{"--pref", "PlayerCoins=3000000000"}, "out of range (-2147483648 to 2147483647)"},
        {{"--frames", "-3"}, "out of range"},
        {{"--ads", "real"}, "--ads: \"real\" is neither none nor simulated"},
        {{"--today", "2027-02-29"}, "--today: \"2027-02-29\" is not a day as YYYY-MM-DD"},
        {{"--today", "2027-1-5"}, "YYYY-MM-DD"},
        {{"--today", "05.01.2027"}, "YYYY-MM-DD"},
    });
}

TEST(CommandLine, ValuesOutsideTheirBoundsAreRefusedNamingTheFlag) {
    expectVerdicts({
        {{"--dt", "1e-4"}, ""},
        {{"--dt", "1"}, ""},
        {{"--dt", "1e-300"}, "--dt"},
        {{"--dt", "0.00009"}, "--dt"},
        {{"--dt", "1.5"}, "--dt"},
        {{"--seconds", "86400"}, ""},
        {{"--seconds", "86401"}, "--seconds"},
        {{"--seconds", "1e30"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--click", "Play@inf"}, "--click: \"Play@inf\" needs a finite time"},
        {{"--click", "Play@nan"}, "--click"},
        {{"--click", "Play@1e400"}, "--click"},
        // A headless second at 1/60 s has 60 frames; the last press must leave a frame for its release.
        {{"--headless", "--seconds", "1", "--click", "Play@0.98"}, ""},
        {{"--headless", "--seconds", "1", "--click", "Play@0.99"}, "--click: \"Play@0.99\" comes after"},
        {{"--headless", "--seconds", "1", "--click", "Play@2"}, "--click"},
        {{"--headless", "--frames", "3", "--dt", "0.5", "--click", "Play@0.66"}, ""},
        // The clock cuts a frame to a third of a second, whatever --dt says.
        {{"--headless", "--frames", "3", "--dt", "0.5", "--click", "Play@0.7"}, "--click"},
        {{"--headless", "--frames", "1", "--click", "Play@0"}, "two frames"},
        {{"--headless", "--click", "Play@5000"}, ""},
        {{"--seconds", "2", "--click", "Play@3"}, "--click"},
        {{"--balance", "1", "--jobs", "2"}, ""},
        {{"--balance", "1", "--jobs", "0"}, "--jobs must be at least 1"},
        {{"--jobs", "2"}, "--jobs needs --balance"},
    });
}

// Every flag of the hand-made parser, as the scripts and tests of the project spell them, keeps its meaning;
// each may also be written --flag=value.
TEST(CommandLine, EveryFlagReadsAsBeforeInBothSpellings) {
    // The predicate sees just the parsed Options, so the same one can judge both spellings of a
    // flag.
    struct Case {
        std::vector<std::string> arguments;
        std::function<bool(const Options&)> holds;
    } cases[] = {
        {{"--scene", "BirdHunt"}, [](const Options& o) { return o.scene == "BirdHunt"; }},
        {{"--headless"}, [](const Options& o) { return o.headless; }},
        {{"--dt", "0.05"}, [](const Options& o) { return o.frameDelta == 0.05; }},
        {{"--seconds", "2.5"}, [](const Options& o) { return o.seconds == 2.5; }},
        {{"--frames", "7"}, [](const Options& o) { return o.frames == 7u; }},
        {{"--seed", "18446744073709551615"},
         [](const Options& o) { return o.seed == 18446744073709551615u; }},
        {{"--prefs", "/tmp/p"}, [](const Options& o) { return o.prefsFolder == "/tmp/p"; }},
        {{"--pref", "A=-3"}, [](const Options& o) { return std::get<int>(o.prefs.at(0).second) == -3; }},
        {{"--pref", "A=\"\""},
         [](const Options& o) { return std::get<std::string>(o.prefs.at(0).second).empty(); }},
        {{"--settings", "s.json"}, [](const Options& o) { return o.settingsFile == "s.json"; }},
        {{"--ads", "simulated"}, [](const Options& o) { return o.simulatedAds == true; }},
        {{"--ads", "none"}, [](const Options& o) { return o.simulatedAds == false; }},
        {{"--screenshot", "a.png"}, [](const Options& o) { return o.screenshot == "a.png"; }},
        {{"--size", "16x8192"}, [](const Options& o) { return o.width == 16 && o.height == 8192; }},
        {{"--report", "r.json"}, [](const Options& o) { return o.report == "r.json"; }},
        {{"--click", "Quit@0"}, [](const Options& o) { return o.clicks.at(0).objectName == "Quit"; }},
        {{"--bot"}, [](const Options& o) { return o.bot; }},
        {{"--today", "2027-01-05"}, [](const Options& o) { return o.today == 20270105; }},
        {{"--fullscreen"}, [](const Options& o) { return o.fullscreen == true; }},
        {{"--windowed"}, [](const Options& o) { return o.fullscreen == false; }},
        {{"--assets", "a"}, [](const Options& o) { return o.assets == "a"; }},
        {{"--help"}, [](const Options& o) { return o.help; }},
        {{"-h"}, [](const Options& o) { return o.help; }},
        {{"--version"}, [](const Options& o) { return o.version; }},
        {{"--verbose"}, [](const Options& o) { return o.verbose; }},
        {{},
         [](const Options& o) {
             // An empty command line gives the defaults. The exact comparison of doubles asks for
             // the very value of 1.0 / 60, not one rounded in decimal.
             return !o.verbose && !o.headless && !o.fullscreen && !o.simulatedAds && o.frameDelta == 1.0 / 60;
         }},
        // The last of repeated or opposite flags holds, as it did.
        {{"--scene", "A", "--scene", "B"}, [](const Options& o) { return o.scene == "B"; }},
        {{"--windowed", "--fullscreen"}, [](const Options& o) { return o.fullscreen == true; }},
        {{"--fullscreen", "--windowed"}, [](const Options& o) { return o.fullscreen == false; }},
        {{"--pref", "A=1", "--pref", "A=2"},
         [](const Options& o) { return o.prefs.size() == 2 && std::get<int>(o.prefs[1].second) == 2; }},
        // A value that looks like a flag is still the value.
        {{"--scene", "--headless"}, [](const Options& o) { return o.scene == "--headless" && !o.headless; }},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += argument + " ";
        // A refusal throws out of this loop and ends the test, so the cases after it are not run.
        EXPECT_TRUE(c.holds(parseCommandLine(c.arguments))) << shown;
        // Joins just a flag and its value. The test for a leading "--" keeps pairs such as
        // --windowed --fullscreen from becoming one word; it also leaves out --scene --headless,
        // whose value merely looks like a flag. A value may hold an equals sign of its own:
        // --pref=A=-3 must be split at the first one.
        if (c.arguments.size() == 2 && c.arguments[1].rfind("--", 0) != 0) {
            const std::vector<std::string> joined{c.arguments[0] + "=" + c.arguments[1]};
            EXPECT_TRUE(c.holds(parseCommandLine(joined))) << joined[0];
        }
    }
}

TEST(CommandLine, HelpNamesTheScenesTheKeysAndEveryExitStatus) {
    // The scene names come from the caller, so the help must list these three, in this order,
    // joined by commas.
    const std::string help = usageText({"Boot", "Menu", "Game"});
    // The exit statuses are searched for with two spaces on either side, so that a digit inside
    // another text, such as 1280x720, does not count as one.
    for (const char* wanted :
         {"--dt SECONDS", "(default: 1/60)", "(default: 1280x720)", "Boot, Menu, Game", "PlayerCoins",
          "--ads none|simulated", "LONGDRAW_ASSETS", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME",
          "  0  ", "  1  ", "  2  ", "--verbose", "--version", "Escape"})
        EXPECT_NE(help.find(wanted), std::string::npos) << wanted;
    // With no scenes to list, the help must still be made and say that they were not found.
    EXPECT_NE(usageText({}).find("not found"), std::string::npos);
    // rfind with position 0 can match just at the start, so this asks for a text that begins with
    // the program's name and a space.
    EXPECT_EQ(versionText().rfind("longdraw ", 0), 0u);
}

TEST(CommandLine, AnOnlineMatchNeedsAGameServersAddressAndOneWayOfPairing) {
    const Options joining =
        parseCommandLine({"--headless", "--bot", "--online", "wss://duel.example.org/play", "--join",
                          "qwerty", "--name", "Ana"});
    EXPECT_EQ(joining.online, "wss://duel.example.org/play");
    // A room's code given in small letters is stored in capitals.
    EXPECT_EQ(joining.join, "QWERTY");
    EXPECT_EQ(joining.name, "Ana");
    // The rules hold in both directions: --online needs exactly one way of pairing, and --quick,
    // --join and --name are refused without --online. Port 99999 is above 65535, the highest there
    // is. ABCDE1 has as many characters as QWERTY, so it is refused for its digit and not for its
    // length, unlike ABC. A name may be neither empty nor as long as "Seventeen letters", which
    // has 17 characters with its space.
    expectVerdicts({
        {{"--online", "ws://127.0.0.1:8765/play", "--quick"}, ""},
        {{"--online", "ws://127.0.0.1:8765/play", "--create-room"}, ""},
        {{"--online", "http://127.0.0.1:8765/play", "--quick"},
         "--online: \"http://127.0.0.1:8765/play\" is not a ws://"},
        {{"--online", "ws://127.0.0.1:99999/play", "--quick"}, "--online: the address's port"},
        {{"--online", "ws://127.0.0.1/play"}, "--online needs one of --quick, --create-room and --join CODE"},
        {{"--online", "ws://127.0.0.1/play", "--quick", "--create-room"}, "needs one of"},
        {{"--online", "ws://127.0.0.1/play", "--join", "ABC"}, "--join: \"ABC\" is not a room's code"},
        {{"--online", "ws://127.0.0.1/play", "--join", "ABCDE1"}, "--join"},
        {{"--online", "ws://127.0.0.1/play", "--quick", "--name", ""}, "--name"},
        {{"--online", "ws://127.0.0.1/play", "--quick", "--name", "Seventeen letters"}, "--name"},
        {{"--online", "ws://127.0.0.1/play", "--quick", "--balance", "2"}, "neither --replay nor --balance"},
        {{"--quick"}, "--quick needs --online URL"},
        {{"--join", "QWERTY"}, "--join needs --online URL"},
        {{"--name", "Ana"}, "--name needs --online URL"},
    });
}
