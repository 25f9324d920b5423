#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// A flag that cannot be used as given; the message names it and says why, in one line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptedClick {
    std::string objectName;
    // Seconds since the run started.
    double atSeconds = 0;
};

// What the command line asks of one run.
struct Options {
    bool help = false;
    bool version = false;
    // Debug lines to standard output as well as to the log file.
    bool verbose = false;
    std::optional<std::string> scene;
    bool headless = false;
    double frameDelta = 1.0 / 60;
    std::optional<double> seconds;
    std::optional<std::uint64_t> frames;
    std::optional<std::uint64_t> seed;
    // The day the daily duel is of, as 20270105, instead of today's in UTC.
    std::optional<int> today;
    std::optional<std::filesystem::path> prefsFolder;
    std::vector<std::pair<std::string, std::variant<int, std::string>>> prefs;
    std::optional<std::filesystem::path> settingsFile;
    // --ads: true for the simulated test ads, false for none; unset, the settings asset decides.
    std::optional<bool> simulatedAds;
    std::optional<std::filesystem::path> screenshot;
    int width = 1280;
    int height = 720;
    std::optional<std::filesystem::path> report;
    std::vector<ScriptedClick> clicks;
    bool bot = false;
    std::optional<bool> fullscreen;
    std::optional<std::filesystem::path> assets;
    // A recorded match to play back instead of the first scene.
    std::optional<std::filesystem::path> replay;
    // Headless bot duels to play at each skill level for the balance report, and where to write its rows.
    std::optional<int> balance;
    std::optional<std::filesystem::path> csv;
    // Worker processes for the balance report; unset, one per CPU the process may run on.
    std::optional<int> jobs;
    // An online match on the game server at this ws:// or wss:// address, paired by one of --quick,
    // --create-room and --join (the room's code, in capitals), under `name` when given.
    std::optional<std::string> online;
    bool quickMatch = false;
    bool createRoom = false;
    std::optional<std::string> join;
    std::optional<std::string> name;
};

// Reads "--flag value" and "--flag=value". Throws UsageError for an unknown flag, a missing or malformed
// value, or one out of its bounds (checkOptions).
Options parseCommandLine(const std::vector<std::string>& arguments);

// The --help text: every flag with its default, then the scenes (`scenes`, the build list, or a note that
// the assets were not found when empty), the settings keys the game reads, the environment variables and
// the exit statuses.
std::string usageText(const std::vector<std::string>& scenes);

// "longdraw 0.1.0".
std::string versionText();
