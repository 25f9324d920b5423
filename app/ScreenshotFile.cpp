/*
 * Claims a screenshot's name by creating the file itself, trying one suffix after another until an
 * open succeeds.
 */
#include "ScreenshotFile.h"

#include "engine/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

std::optional<std::filesystem::path> reserveScreenshotFile(const std::filesystem::path& folder,
                                                           std::time_t at) {
    std::tm local{};
    ::localtime_r(&at, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = (folder / ("screenshot-" + std::string{stamp})).string();
    // Far more presses than a second holds; past them something else is wrong.
    constexpr int mostTries = 1000;
    // Starting at EEXIST lets the loop in. Only a taken name keeps it going; another error, such
    // as a missing folder, ends it at once, since a new suffix would not help.
    int error = EEXIST;
    for (int n = 1; n <= mostTries && error == EEXIST; ++n) {
        const std::filesystem::path file = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        // O_EXCL makes the check and the creation one step.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return file;
        }
        error = errno;
    }
    engine::logError("Could not save a screenshot in " + folder.string() + ": " + std::strerror(error));
    return std::nullopt;
}
