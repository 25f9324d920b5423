/*
 * Builds per-app folder paths from the environment, with the home folder as fallback, and does not
 * create them; only the pictures lookup runs a tool and makes its folder.
 */
#include "engine/DesktopFolders.h"

#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace engine {

namespace {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const passwd* user = ::getpwuid(::getuid());
    // The working directory stands in when there is no password entry either.
    return user && user->pw_dir ? user->pw_dir : ".";
}

std::filesystem::path baseFolder(const char* variable, const std::filesystem::path& underHome) {
    if (const char* value = std::getenv(variable); value && *value == '/')
        return value;
    return homeFolder() / underHome;
}

} // namespace

DesktopFolders DesktopFolders::of(const AppName& app) {
    return {baseFolder("XDG_CONFIG_HOME", ".config") / app.name,
            baseFolder("XDG_DATA_HOME", ".local/share") / app.name,
            baseFolder("XDG_STATE_HOME", ".local/state") / app.name};
}

std::filesystem::path picturesFolder() {
    FILE* answer = ::popen("xdg-user-dir PICTURES 2>/dev/null", "r");
    if (!answer)
        return {};
    std::string text;
    char buffer[512];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, answer))
        text.append(buffer, read);
    const int status = ::pclose(answer);
    // "/home/u/Pics/\n" becomes "/home/u/Pics"; a bare "/" becomes empty and is refused below.
    while (!text.empty() && (text.back() == '\n' || text.back() == '/'))
        text.pop_back();
    if (status != 0 || text.empty() || text.front() != '/')
        return {};
    const std::filesystem::path folder = text;
    std::error_code error;
    // This compares the folders themselves, so a link to the home folder counts too. A folder not
    // there yet only sets error, which create_directories then overwrites.
    if (std::filesystem::equivalent(folder, homeFolder(), error))
        return {};
    std::filesystem::create_directories(folder, error);
    return error ? std::filesystem::path{} : folder;
}

} // namespace engine
