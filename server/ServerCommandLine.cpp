/*
 * Turns the server's arguments into a ServerCommand with CLI11. Flags registers the options, each
 * with a callback that writes its value into the command, and the parse functions check the values
 * that need it. parseServerCommandLine() sets defaults that depend on the machine around the
 * parse, and serverHelp() prints the same registered list, so the help and the parser cannot drift
 * apart. Bad input ends in a UsageError.
 */
#include "ServerCommandLine.h"

#include "engine/AppName.h"
#include "engine/DesktopFolders.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <thread>

#ifndef LONGDRAW_VERSION
#define LONGDRAW_VERSION "unknown"
#endif

namespace server {
namespace {

// Only shown in the help; the values in force are the defaults of ServerOptions, and the two must
// be changed together.
constexpr const char* defaultListen = "127.0.0.1:8765";

// Rounds up to whole milliseconds, so the smallest value accepted still gives 1 and not 0:
// "0.0004" is 0.4 ms and becomes 1, "1.5" becomes 1500.
std::chrono::milliseconds parseSeconds(const std::string& flag, const std::string& text) {
    double seconds = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The end must be reached, so "30s" is refused. from_chars also reads "nan", which both range
    // tests would let through, hence isfinite().
    if (failure != std::errc{} || end != text.data() + text.size() || !std::isfinite(seconds) ||
        seconds <= 0 || seconds > 3600)
        throw UsageError(flag + ": \"" + text + "\" is not a number of seconds above 0 and up to 3600");
    return std::chrono::milliseconds(static_cast<long long>(std::ceil(seconds * 1000)));
}

int parseThreads(const std::string& text) {
    int threads = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), threads);
    // A number too large for int comes back as an error code, and "1.5" stops at the point, short
    // of the end.
    if (failure != std::errc{} || end != text.data() + text.size() || threads < 1 || threads > 256)
        throw UsageError("--threads: \"" + text + "\" is not a whole number from 1 to 256");
    return threads;
}

// Every option of the server, in the order --help lists them.
struct Flags {
    // The callbacks keep references to `command` and its options, so it must outlive the parse and
    // stay where it is.
    explicit Flags(ServerCommand& command) {
        // Takes away CLI11's own help flag, which would end the parse with an exception; the one
        // added below just sets a bool.
        app.set_help_flag();
        // An option given twice takes its last value instead of failing. Defaults reach only
        // options added after this line.
        app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        app.get_formatter()->column_width(30);
        auto& o = command.options;
        app.add_flag("-h,--help", command.help, "show this text and exit");
        app.add_flag("--version", command.version, "show the version and exit");
        text("--listen", "ADDR:PORT", std::string{"where to listen (default: "} + defaultListen + ")",
             [&o](const std::string& value) { std::tie(o.address, o.port) = parseListenAddress(value); });
        text("--public-address", "HOST:PORT",
             "where players reach this process, for the other processes on its database to send them to its "
             "rooms (default: the --listen address)",
             [&o](const std::string& value) { o.publicAddress = value; });
        text("--database", "URL",
             "sqlite:PATH or postgresql://USER@HOST/NAME (default: longdraw.sqlite3 in the data folder)",
             [&command](const std::string& value) { command.database = value; });
        text("--data-dir", "DIR", "the server's data folder (default: $XDG_DATA_HOME/longdraw-server)",
             [&command](const std::string& value) { command.dataFolder = value; });
        text("--assets", "DIR",
             "the game's assets, whose rules referee the matches (default: $LONGDRAW_ASSETS, "
             "else beside the executable or in ../share/longdraw/assets)",
             [&command](const std::string& value) { command.assets = value; });
        text("--site", "DIR", "serve the browser build in DIR at /",
             [&o](const std::string& value) { o.site = value; });
        // Certificate and key need each other: this side is tied here, the other just below, once
        // both options exist.
        text("--tls-cert", "FILE", "serve wss:// and https:// with this PEM certificate chain",
             [&o](const std::string& value) { tls(o).certificate = value; })
            ->needs(text("--tls-key", "FILE", "the certificate's PEM private key",
                         [&o](const std::string& value) { tls(o).key = value; }));
        app.get_option("--tls-key")->needs("--tls-cert");
        // Takes one value each time it is given, so a following argument is not swallowed. TakeAll
        // overrides the TakeLast set above, which would keep just the last origin.
        app.add_option_function<std::vector<std::string>>(
               "--allowed-origin",
               [&o](const std::vector<std::string>& values) { o.allowedOrigins = values; },
               "a browser origin (https://example.org) whose pages may play here; repeatable "
               "(default: pages of this server only)")
            ->type_name("ORIGIN")
            ->type_size(1)
            ->expected(1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        text("--threads", "N", "threads for the network, and as many for the matches (default: one per core)",
             [&o](const std::string& value) { o.threads = parseThreads(value); });
        text("--turn-seconds", "S", "a turn's clock, for tests (default: 30)",
             [&o](const std::string& value) { o.match.turnTime = parseSeconds("--turn-seconds", value); });
        text(
            "--rejoin-seconds", "S", "how long a dropped player keeps the seat, for tests (default: 30)",
            [&o](const std::string& value) { o.match.rejoinTime = parseSeconds("--rejoin-seconds", value); });
    }

    // Returns the option so that the caller can tie it to another with needs().
    CLI::Option* text(const std::string& name, const std::string& value, const std::string& what,
                      std::function<void(const std::string&)> take) {
        return app.add_option_function<std::string>(name, std::move(take), what)->type_name(value);
    }

    // Whichever of the two TLS options is handled first creates the pair, and the other fills in
    // its half.
    static TlsFiles& tls(ServerOptions& options) {
        if (!options.tls)
            options.tls.emplace();
        return *options.tls;
    }

    CLI::App app{"longdraw-server: online duels of Long Draw, refereed, with their results kept",
                 "longdraw-server"};
};

} // namespace

std::pair<std::string, unsigned short> parseListenAddress(const std::string& text) {
    // The last colon, because an IPv6 address has its own: "[::1]:8765" splits at 5 into "[::1]"
    // and "8765", and the brackets are then taken off to leave "::1". Whether the address is a
    // real one is tested later, by the Server's constructor.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw UsageError("--listen: \"" + text + "\" is not ADDR:PORT");
    std::string address = text.substr(0, colon);
    if (address.size() > 2 && address.front() == '[' && address.back() == ']')
        address = address.substr(1, address.size() - 2);
    const std::string port = text.substr(colon + 1);
    unsigned value = 0;
    const auto [end, failure] = std::from_chars(port.data(), port.data() + port.size(), value);
    // 0 is accepted and means any free port; 65536 is refused before the cast could wrap it to 0.
    if (port.empty() || failure != std::errc{} || end != port.data() + port.size() || value > 65535)
        throw UsageError("--listen: \"" + port + "\" is not a port (0 to 65535)");
    return {address, static_cast<unsigned short>(value)};
}

ServerCommand parseServerCommandLine(const std::vector<std::string>& arguments) {
    ServerCommand command;
    // hardware_concurrency() may return 0 when the count is unknown, hence at least 1. Set before
    // the parse so that --threads replaces it.
    command.options.threads = std::max(1u, std::thread::hardware_concurrency());
    Flags flags{command};
    std::vector<std::string> reversed{arguments.rbegin(), arguments.rend()}; // CLI11 takes them last first
    try {
        flags.app.parse(reversed);
    } catch (const CLI::ParseError& failure) {
        // Callers then have one type to catch for an unknown option and a bad value alike.
        throw UsageError(failure.what());
    }
    // Looked up after the parse, and only when --data-dir gave nothing.
    if (command.dataFolder.empty())
        command.dataFolder = engine::DesktopFolders::of(engine::AppName{"longdraw-server"}).data;
    return command;
}

std::string serverHelp() {
    // Flags needs a command to refer to; nothing is parsed, so it is thrown away unchanged.
    ServerCommand unused;
    return Flags{unused}.app.help() + R"(
Exit status: 0 after SIGINT or SIGTERM, 2 when it cannot start (a bad option, a port in use, a certificate
that does not load, a database that cannot be opened); the reason is one line on standard error.
)";
}

} // namespace server
