#include "CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <type_traits>

const char* const usageText = R"(Usage: longdraw [options]
  --scene NAME            start at this scene instead of the first of the build list
  --headless              no window and no sound device; a fixed frame delta
  --dt SECONDS            the fixed frame delta of a headless run (default 1/60)
  --seconds S             end the run after S seconds of frames
  --frames N              end the run after N frames
  --seed N                make every random draw repeatable
  --prefs DIR             keep the settings store in DIR
  --pref KEY=VALUE        set an integer (or, quoted, a text) in the store before the first scene
  --settings FILE         use FILE as the settings asset
  --screenshot FILE       write a PNG of the last frame
  --size WxH              size of a headless frame (default 1280x720)
  --report FILE           write a JSON report at exit
  --click NAME@SECONDS    click the UI object NAME at that time (repeatable)
  --bot                   let the bot play the human side
  --fullscreen            start in fullscreen (F11 or Alt+Enter toggles it)
  --windowed              start in a window
  --assets DIR            read the game's assets from DIR
  --replay FILE           play a recorded match back (headless: to its end, then exit)
  --help                  show this text
)";

namespace {

template <class Number> Number parseNumber(const std::string& flag, const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool whole = end == text.data() + text.size();
    const bool negativeWhole = std::is_unsigned_v<Number> && text.size() > 1 && text.front() == '-' &&
                               text.find_first_not_of("0123456789", 1) == std::string::npos;
    if (error == std::errc::result_out_of_range || negativeWhole) {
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
    if (!(value > 0) || !std::isfinite(value))
        throw UsageError(flag + ": \"" + text + "\" must be a positive number");
    return value;
}

std::pair<std::string, std::variant<int, std::string>> parsePref(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        throw UsageError("--pref: \"" + text + "\" is not KEY=VALUE");
    const std::string key = text.substr(0, equals);
    const std::string value = text.substr(equals + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return {key, value.substr(1, value.size() - 2)};
    return {key, parseNumber<int>("--pref " + key, value)};
}

ScriptedClick parseClick(const std::string& text) {
    const auto at = text.rfind('@');
    if (at == std::string::npos || at == 0)
        throw UsageError("--click: \"" + text + "\" is not NAME@SECONDS");
    const double seconds = parseNumber<double>("--click", text.substr(at + 1));
    if (seconds < 0)
        throw UsageError("--click: \"" + text + "\" has a negative time");
    return {text.substr(0, at), seconds};
}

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

} // namespace

Options parseCommandLine(const std::vector<std::string>& arguments) {
    Options options;
    using Taker = std::function<void(const std::string&)>;
    const std::map<std::string, Taker> valued{
        {"--scene", [&](const std::string& v) { options.scene = v; }},
        {"--dt", [&](const std::string& v) { options.frameDelta = parsePositive("--dt", v); }},
        {"--seconds", [&](const std::string& v) { options.seconds = parsePositive("--seconds", v); }},
        {"--frames",
         [&](const std::string& v) { options.frames = parseNumber<std::uint64_t>("--frames", v); }},
        {"--seed", [&](const std::string& v) { options.seed = parseNumber<std::uint64_t>("--seed", v); }},
        {"--prefs", [&](const std::string& v) { options.prefsFolder = v; }},
        {"--pref", [&](const std::string& v) { options.prefs.push_back(parsePref(v)); }},
        {"--settings", [&](const std::string& v) { options.settingsFile = v; }},
        {"--screenshot", [&](const std::string& v) { options.screenshot = v; }},
        {"--size", [&](const std::string& v) { std::tie(options.width, options.height) = parseSize(v); }},
        {"--report", [&](const std::string& v) { options.report = v; }},
        {"--click", [&](const std::string& v) { options.clicks.push_back(parseClick(v)); }},
        {"--assets", [&](const std::string& v) { options.assets = v; }},
        {"--replay", [&](const std::string& v) { options.replay = v; }},
    };
    const std::map<std::string, std::function<void()>> switches{
        {"--help", [&] { options.help = true; }},
        {"--headless", [&] { options.headless = true; }},
        {"--bot", [&] { options.bot = true; }},
        {"--fullscreen", [&] { options.fullscreen = true; }},
        {"--windowed", [&] { options.fullscreen = false; }},
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        if (const auto found = switches.find(flag); found != switches.end()) {
            found->second();
        } else if (const auto taker = valued.find(flag); taker != valued.end()) {
            if (i + 1 >= arguments.size())
                throw UsageError(flag + " needs a value");
            taker->second(arguments[++i]);
        } else {
            throw UsageError("unknown option \"" + flag + "\" (see --help)");
        }
    }
    if (options.replay && (options.bot || options.scene))
        throw UsageError("--replay plays the recorded match: it takes neither --bot nor --scene");
    if (options.frames && *options.frames == 0)
        throw UsageError("--frames must be at least 1");
    return options;
}
