/*
 * Turns the arguments into an Options value or throws a UsageError that names the flag, and builds
 * the help text from the same declarations. Flags registers each flag with CLI11 together with a
 * small function that parses its text and stores it; these functions run inside app.parse, so a
 * bad value is reported before an unknown option. parseCommandLine then checks the combinations,
 * which can only be judged once all the flags have been read. usageText makes a Flags object just
 * for its help and adds the sections on scenes, playing, settings keys, environment and exit
 * statuses.
 */
#include "CommandLine.h"

#include "OptionChecks.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>

#ifndef LONGDRAW_VERSION
// Used when the build defines no version; versionText then gives "longdraw unknown".
#define LONGDRAW_VERSION "unknown"
#endif

namespace {

// The whole text has to be the number: "12x" stops at the x and is refused, as are an empty text,
// a leading space and a plus sign. from_chars ignores the locale, so the decimal separator is a
// point everywhere.
template <class Number> Number parseNumber(const std::string& flag, const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool whole = end == text.data() + text.size();
    // from_chars takes no minus sign for an unsigned type and would call "-5" malformed. This
    // spots a minus followed by digits alone, so that "-5" is reported as out of range, while "-"
    // and "-5x" remain not a number.
    const bool negativeWhole = std::is_unsigned_v<Number> && text.size() > 1 && text.front() == '-' &&
                               text.find_first_not_of("0123456789", 1) == std::string::npos;
    if (error == std::errc::result_out_of_range || negativeWhole) {
        // The bounds are printed for whole numbers only: for a double, numeric_limits::min is the
        // smallest positive normal value, not the lowest one.
        if constexpr (std::is_integral_v<Number>)
            throw UsageError(flag + ": " + text + " is out of range (" +
                             std::to_string(std::numeric_limits<Number>::min()) + " to " +
                             std::to_string(std::numeric_limits<Number>::max()) + ")");
        else
            throw UsageError(flag + ": " + text + " is out of range");
    }
    if (error != std::errc{} || !whole)
        throw UsageError(flag + ": \"" + text + "\" is not a number");
    return value;
}

double parsePositive(const std::string& flag, const std::string& text) {
    const double value = parseNumber<double>(flag, text);
    // from_chars also reads "nan" and "inf". Writing the test as !(value > 0) catches NaN, for
    // which every comparison is false, and isfinite catches infinity.
    if (!(value > 0) || !std::isfinite(value))
        throw UsageError(flag + ": \"" + text + "\" must be a positive number");
    return value;
}

// Splits at the first equals sign, so a key cannot hold one but a text value can. COINS=5 gives
// the integer 5 and COINS="5" the text 5; a shell needs the quotes protected to pass them on.
std::pair<std::string, std::variant<int, std::string>> parsePref(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        throw UsageError("--pref: \"" + text + "\" is not KEY=VALUE");
    const std::string key = text.substr(0, equals);
    const std::string value = text.substr(equals + 1);
    // The length test keeps a lone quote from serving as both the opening and the closing one.
    // KEY="" is an empty text, while KEY= goes on to parseNumber and is refused.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return {key, value.substr(1, value.size() - 2)};
    return {key, parseNumber<int>("--pref " + key, value)};
}

// The match is exact, capitals included; the result is true for simulated ads.
bool parseAdsChoice(const std::string& text) {
    if (text != "none" && text != "simulated")
        throw UsageError("--ads: \"" + text + "\" is neither none nor simulated");
    return text == "simulated";
}

ScriptedClick parseClick(const std::string& text) {
    const auto at = text.rfind('@');
    if (at == std::string::npos || at == 0)
        throw UsageError("--click: \"" + text + "\" is not NAME@SECONDS");
    return {text.substr(0, at), parseNumber<double>("--click", text.substr(at + 1))};
}

int parseToday(const std::string& text) {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // The length is tested first, which makes the fixed positions valid to read. Each from_chars
    // has to end exactly where its field ends, so "2024-3-005" fails although it has ten
    // characters.
    const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                        std::from_chars(text.data(), text.data() + 4, year).ptr == text.data() + 4 &&
                        std::from_chars(text.data() + 5, text.data() + 7, month).ptr == text.data() + 7 &&
                        std::from_chars(text.data() + 8, text.data() + 10, day).ptr == text.data() + 10;
    // The calendar check refuses well-shaped days that do not exist: 2023-02-29 fails and
    // 2024-02-29 passes.
    if (!shaped || !std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{month},
                                                std::chrono::day{day}}
                        .ok())
        throw UsageError("--today: \"" + text + "\" is not a day as YYYY-MM-DD");
    // Packs the day into one integer that sorts by date: 2024-03-05 becomes 20240000 + 305 =
    // 20240305.
    return year * 10000 + static_cast<int>(month * 100 + day);
}

// Splits at the first x, so in "1280x720x2" the height reads "720x2" and is refused as a number.
// Both limits are allowed sizes.
std::pair<int, int> parseSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        throw UsageError("--size: \"" + text + "\" is not WxH");
    const int width = parseNumber<int>("--size", text.substr(0, x));
    const int height = parseNumber<int>("--size", text.substr(x + 1));
    if (width < 16 || height < 16 || width > 8192 || height > 8192)
        throw UsageError("--size: \"" + text + "\" must be between 16x16 and 8192x8192");
    return {width, height};
}

// The keys of the settings store that the game reads, for --pref.
constexpr const char* prefKeys = R"(Settings keys the game reads (for --pref):
  GAMEMODE                the last chosen mode: 1 the duel, 2 the bird hunt, 3 two players on one device
  EnemySkill              the duel enemy's level chosen on the menu: 0 Easy, 1 Normal, 2 Hard, 3 Deadeye
                          (unset: the duel scene's own)
  PlayerCoins             the coins won so far
  BirdHuntBestScore       the most birds hit in one hunt
  FirstShotHintSeen       1 once the hint on how to throw has been shown (it shows in the first duel)
  LastCheckDate           "yyyy-MM-dd HH:mm:ss" in UTC, the time of the last check for a newer version
  WindowFullscreen        1 to open in fullscreen
  WindowX, WindowY, WindowWidth, WindowHeight
                          where the window was last (screen points); kept when it still fits a display
  MusicVolume             0 to 100 (default 100)
  EffectsVolume           0 to 100 (default 100)
  SoundMuted              1 mutes every sound
  OnlinePlayerId          this device's player id on the game server: 32 hexadecimal digits, made once
)";

// Only text for the help: a variable read elsewhere in the program shows up here only when a line
// is added by hand.
constexpr const char* environment = R"(Environment:
  LONGDRAW_ASSETS         the assets folder, when --assets is not given
  LONGDRAW_FONT           a TrueType font to draw text with instead of DejaVu Sans
  LONGDRAW_MARK_FIRST_FRAME  when set, logs "first frame presented" (start-up benchmark)
  LONGDRAW_TIME_FRAMES    when set, logs the wall and CPU seconds from the first frame to the end of
                          the last (duel and replay benchmarks)
  XDG_CONFIG_HOME         the preferences (volumes, mute, fullscreen, the window's place) go in
                          $XDG_CONFIG_HOME/longdraw (unset or relative: ~/.config/longdraw)
  XDG_DATA_HOME           coins, scores and replays go in $XDG_DATA_HOME/longdraw (unset or relative:
                          ~/.local/share/longdraw), and screenshots when xdg-user-dir names no
                          Pictures folder
  XDG_STATE_HOME          the log file goes in $XDG_STATE_HOME/longdraw (unset or relative:
                          ~/.local/state/longdraw)
  SDL_RENDER_DRIVER       what draws ("software", "opengl" ...); headless runs use software
  SDL_VIDEODRIVER         SDL's video driver ("offscreen" runs without an X server)
)";

// runBalance follows the same scheme, returning 1 when a worker failed or the CSV could not be
// written.
constexpr const char* exitStatuses = R"(Exit status:
  0  the run did everything asked
  1  it ran but could not do all of it (settings, a screenshot or a report not written, a --click
     whose object was not on screen)
  2  it could not start (a bad flag or one out of its bounds, bad data, no display for a window)
Every failure is one line on standard error. Debug lines go to longdraw.log in the state folder (the
previous run's in longdraw.log.1), and to standard output with --verbose.
)";

constexpr const char* playing =
    R"(Playing: drag back from the player and release to throw, or aim with the arrow keys (Up/Down the
angle, Left/Right the power) and throw with Space or Enter; a game controller aims with its left stick and
throws with A or a trigger. Escape pauses a match, and on the menu asks whether to quit. F11 or
Alt+Enter toggles fullscreen, F12 saves a screenshot.
)";

// Everything the command line knows, in the order --help lists it. Each flag is one line of `declare`.
class Flags {
public:
    // Keeps a reference to `options` and writes into it during parse, so the caller's object has
    // to outlive this one.
    explicit Flags(Options& options) : options(options) {
        // Removes CLI11's built-in help flag, which would end the parse with an exception of its
        // own; declare adds -h and --help as an ordinary flag.
        app.set_help_flag();
        // Unknown arguments are gathered instead of thrown, so that parse can word the error and
        // point to --help.
        app.allow_extras();
        // A flag given twice keeps its last value. Options copy these defaults when they are
        // added, so this has to come before declare.
        app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        app.get_formatter()->column_width(24);
        declare();
    }

    void parse(const std::vector<std::string>& arguments) {
        // CLI11 takes its arguments last first.
        std::vector<std::string> reversed{arguments.rbegin(), arguments.rend()};
        try {
            app.parse(reversed);
        } catch (const CLI::ArgumentMismatch& error) {
            // CLI11's message starts with the option's name and a colon; cutting there gives a
            // text such as "--scene needs a value". This handler must stand before the one for
            // ParseError, its base class, which would otherwise take the exception.
            const std::string message = error.what();
            throw UsageError(message.substr(0, message.find(':')) + " needs a value");
        } catch (const CLI::ParseError& error) {
            throw UsageError(error.what());
        }
        if (!app.remaining().empty())
            throw UsageError("unknown option \"" + app.remaining().front() + "\" (see --help)");
        // The last of --fullscreen and --windowed holds.
        for (const CLI::Option* option : app.parse_order()) {
            // parse_order lists the options as they were typed, so "--fullscreen --windowed" ends
            // with false. With neither given, the field keeps the value Options starts with.
            if (option->get_name() == "--fullscreen")
                options.fullscreen = true;
            else if (option->get_name() == "--windowed")
                options.fullscreen = false;
        }
    }

    std::string help() const { return app.help(); }

private:
    using Taker = std::function<void(const std::string&)>;

    // `byDefault` is wording for the help and is not stored in Options, so a changed default has
    // to be changed in both places. The value reaches `take` as text, which lets the parsers above
    // write the error messages.
    void valued(const std::string& name, const std::string& value, const std::string& what, Taker take,
                const std::string& byDefault = "") {
        const std::string said = byDefault.empty() ? what : what + " (default: " + byDefault + ")";
        app.add_option_function<std::string>(name, std::move(take), said)->type_name(value);
    }

    // Each occurrence takes one value, and TakeAll overrides the keep-the-last default: "--pref
    // A=1 --pref B=2" calls `take` for A=1 and then for B=2.
    void repeated(const std::string& name, const std::string& value, const std::string& what, Taker take) {
        app.add_option_function<std::vector<std::string>>(
               name,
               [take](const std::vector<std::string>& values) {
                   for (const std::string& one : values)
                       take(one);
               },
               what)
            ->type_name(value)
            ->type_size(1)
            ->expected(1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }

    // With `set`, the target becomes true when the flag is given and is otherwise left alone.
    // Without it the flag is only registered, for parse to find in the parse order.
    void flag(const std::string& name, const std::string& what, bool* set = nullptr) {
        if (set)
            app.add_flag_callback(
                name, [set] { *set = true; }, what);
        else
            app.add_flag(name, what);
    }

    void declare() {
        // The functions below run after declare has returned. What they capture is the caller's
        // Options object, not a local copy.
        Options& o = options;
        // Help and version only set a field, so the rest of the line is still parsed and checked:
        // "--help --nonsense" is an error.
        flag("-h,--help", "show this text and exit", &o.help);
        flag("--version", "show the version and exit", &o.version);
        flag("--verbose", "debug lines to standard output as well as to the log file", &o.verbose);
        valued("--scene", "NAME", "start at this scene instead of the first of the build list",
               [&o](const std::string& v) { o.scene = v; });
        flag("--headless", "no window and no sound device; a fixed frame delta", &o.headless);
        // The 1/60 is the help's wording only. Typed as a value it would stop at the slash and be
        // refused, so a delta is given as a decimal such as 0.02.
        valued(
            "--dt", "SECONDS", "the fixed frame delta of a headless run",
            [&o](const std::string& v) { o.frameDelta = parsePositive("--dt", v); }, "1/60");
        valued(
            "--seconds", "S", "end the run after S seconds of frames",
            [&o](const std::string& v) { o.seconds = parsePositive("--seconds", v); }, "no limit");
        // Zero is a valid number here; parseCommandLine refuses it afterwards.
        valued(
            "--frames", "N", "end the run after N frames",
            [&o](const std::string& v) { o.frames = parseNumber<std::uint64_t>("--frames", v); }, "no limit");
        // Takes the full unsigned 64-bit range, 0 included.
        valued(
            "--seed", "N", "make every random draw repeatable",
            [&o](const std::string& v) { o.seed = parseNumber<std::uint64_t>("--seed", v); },
            "a new seed each run");
        valued(
            "--today", "YYYY-MM-DD", "play the daily duel of that day",
            [&o](const std::string& v) { o.today = parseToday(v); }, "today's, in UTC");
        valued(
            "--prefs", "DIR", "keep the settings, replays, the log file and screenshots in DIR",
            [&o](const std::string& v) { o.prefsFolder = v; },
            "the desktop's folders (see Environment); a headless run: a temporary folder");
        repeated(
            "--pref", "KEY=VALUE",
            "set an integer (or, quoted, a text) in the store; the first scene is built with it (repeatable)",
            [&o](const std::string& v) { o.prefs.push_back(parsePref(v)); });
        valued(
            "--settings", "FILE", "use FILE as the settings asset",
            [&o](const std::string& v) {
                if (v.empty())
                    throw UsageError("--settings: the file name is empty");
                o.settingsFile = v;
            },
            "assets/Setting/GameSetting.json");
        valued(
            "--ads", "none|simulated", "show no ads (every request finds none) or simulated test ads",
            [&o](const std::string& v) { o.simulatedAds = parseAdsChoice(v); },
            "the settings asset's \"desktopAds\", else none");
        valued("--screenshot", "FILE", "write a PNG of the last frame",
               [&o](const std::string& v) { o.screenshot = v; });
        // parseSize checks both numbers before anything is assigned, so a refused size changes
        // neither field.
        valued(
            "--size", "WxH", "size of a headless frame",
            [&o](const std::string& v) { std::tie(o.width, o.height) = parseSize(v); }, "1280x720");
        valued("--report", "FILE", "write a JSON report at exit",
               [&o](const std::string& v) { o.report = v; });
        repeated(
            "--click", "NAME@SECONDS",
            "click the UI object NAME that many seconds into the run, as --seconds counts them (repeatable)",
            [&o](const std::string& v) { o.clicks.push_back(parseClick(v)); });
        flag("--bot", "let the bot play the human side", &o.bot);
        // These two have no target field because their order matters: parse settles them together.
        flag("--fullscreen", "start in fullscreen (F11 or Alt+Enter toggles it)");
        flag("--windowed", "start in a window");
        valued(
            "--assets", "DIR", "read the game's assets from DIR",
            [&o](const std::string& v) { o.assets = v; },
            "$LONGDRAW_ASSETS, else beside the executable or in share/longdraw/assets");
        valued("--replay", "FILE", "play a recorded match back (headless: to its end, then exit)",
               [&o](const std::string& v) { o.replay = v; });
        valued("--balance", "N",
               "play N headless bot duels at each skill level, print the balance table and exit",
               [&o](const std::string& v) {
                   o.balance = parseNumber<int>("--balance", v);
                   if (*o.balance < 1)
                       throw UsageError("--balance must be at least 1");
               });
        valued("--csv", "FILE", "with --balance, also write the table's rows to FILE",
               [&o](const std::string& v) { o.csv = v; });
        valued(
            "--jobs", "N", "with --balance, play on N worker processes",
            [&o](const std::string& v) {
                // Zero is refused, although BalanceOptions reads 0 workers as one per CPU; leaving
                // the flag out is the way to ask for that.
                o.jobs = parseNumber<int>("--jobs", v);
                if (*o.jobs < 1)
                    throw UsageError("--jobs must be at least 1");
            },
            "one per CPU this process may run on");
        // The address is stored as typed. How it goes with the pairing flags is left to
        // checkOnlineOptions, which runs once the whole line is known.
        valued("--online", "URL",
               "play a match on the game server at URL (ws:// or wss://), paired by --quick, --create-room "
               "or --join",
               [&o](const std::string& v) { o.online = v; });
        flag("--quick", "with --online, play the next player who waits", &o.quickMatch);
        flag("--create-room", "with --online, make a private room and wait in it (its code is logged)",
             &o.createRoom);
        valued("--join", "CODE", "with --online, join the private room CODE (six letters)",
               [&o](const std::string& v) { o.join = v; });
        valued(
            "--name", "NAME", "with --online, the name the other player sees (1 to 16 characters)",
            [&o](const std::string& v) { o.name = v; }, "Player");
    }

    Options& options;
    // The empty description leaves the opening line of the help to usageText.
    CLI::App app{"", "longdraw"};
};

} // namespace

// Flags may come in any order, so a check that involves two of them waits until the parse is over.
// The first broken rule throws, and the later ones are then not reported.
Options parseCommandLine(const std::vector<std::string>& arguments) {
    Options options;
    Flags{options}.parse(arguments);
    if (options.replay && (options.bot || options.scene || options.balance))
        throw UsageError("--replay plays the recorded match: it takes neither --bot, --scene nor --balance");
    // An absent --frames means no limit, so only a typed 0 is refused.
    if (options.frames && *options.frames == 0)
        throw UsageError("--frames must be at least 1");
    checkOptions(options);
    checkOnlineOptions(options);
    if (options.csv && !options.balance)
        throw UsageError("--csv needs --balance");
    if (options.jobs && !options.balance)
        throw UsageError("--jobs needs --balance");
    return options;
}

std::string usageText(const std::vector<std::string>& scenes) {
    // Flags needs an Options to refer to; nothing is parsed into it here.
    Options unused;
    std::string text =
        "Long Draw " + std::string{LONGDRAW_VERSION} + ", an arcade duel.\n" + Flags{unused}.help();
    text += "\nScenes: ";
    // An empty list is taken to mean that no assets folder was found, so the help can be shown
    // without one.
    if (scenes.empty()) {
        text += "(the assets folder was not found)";
    } else {
        // The separator goes before every name but the first: two scenes give "A, B".
        for (std::size_t i = 0; i < scenes.size(); ++i)
            text += (i ? ", " : "") + scenes[i];
        text += " (the first opens the game)";
    }
    // Each of these texts ends with its own line break, so the single one added between them
    // leaves exactly one blank line.
    text += "\n\n" + std::string{playing} + "\n" + prefKeys + "\n" + environment + "\n" + exitStatuses;
    return text;
}

std::string versionText() { return std::string{"longdraw "} + LONGDRAW_VERSION; }
