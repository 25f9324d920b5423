#include "DuelRefereeAdapter.h"
#include "ServerCommandLine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <iostream>

#ifndef LONGDRAW_VERSION
#define LONGDRAW_VERSION "unknown"
#endif

namespace {

int fail(const std::string& why) {
    std::cerr << "longdraw-server: " << why << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    server::ServerCommand command;
    try {
        command = server::parseServerCommandLine({argv + 1, argv + argc});
    } catch (const server::UsageError& failure) {
        return fail(std::string{failure.what()} + " (see --help)");
    }
    if (command.help) {
        std::cout << server::serverHelp();
        return 0;
    }
    if (command.version) {
        std::cout << "longdraw-server " << LONGDRAW_VERSION << '\n';
        return 0;
    }

    // The rules' own debug lines are for the game's developers, not the server's log.
    engine::setLogEcho(false);
    std::error_code unknown;
    const auto assets =
        engine::Resources::locateAssets(std::filesystem::read_symlink("/proc/self/exe", unknown),
                                        engine::AppName{"longdraw"}, command.assets);
    if (assets.empty())
        return fail("cannot find the game's assets (--assets DIR)");
    auto& match = command.options.match;
    match.referees = server::duelReferees(assets, command.dataFolder / "referees");
    try {
        // One referee now, so that assets it cannot use stop the start rather than every match.
        match.referees()(1);
    } catch (const std::exception& failure) {
        return fail("cannot referee with the assets in " + assets.string() + ": " + failure.what());
    }

    std::unique_ptr<server::ResultStore> store;
    try {
        store = server::openResultStore(command.database, command.dataFolder);
    } catch (const std::exception& failure) {
        return fail(std::string{"cannot open the database: "} + failure.what());
    }
    try {
        const bool secure = command.options.tls.has_value();
        server::Server running{command.options, std::move(store)};
        running.stopOnSignals();
        std::cout << "longdraw-server: serving on " << (secure ? "https://" : "http://")
                  << command.options.address << ':' << running.port() << '/' << std::endl;
        running.run();
    } catch (const server::StartError& failure) {
        return fail(failure.what());
    }
    return 0;
}
