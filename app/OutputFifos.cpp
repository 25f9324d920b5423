/*
 * Opens the writing end of each output that is a FIFO when constructed, and closes them all when
 * destroyed. Outputs that are ordinary files or do not exist yet are passed over.
 */
#include "OutputFifos.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OutputFifos::OutputFifos(const Options& options) {
    const std::pair<const char*, const std::optional<std::filesystem::path>&> outputs[] = {
        {"--report", options.report}, {"--screenshot", options.screenshot}};
    for (const auto& [flag, named] : outputs) {
        if (!named)
            continue;
        const std::filesystem::path& path = *named;
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0 || !S_ISFIFO(status.st_mode))
            continue;
        // Without a reader a non-blocking open for writing fails at once (ENXIO) instead of waiting.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // errno is read here, before the close calls below can overwrite it.
            const std::string why = errno == ENXIO
                                        ? " is a FIFO no one reads"
                                        : " cannot be opened (" + std::string{std::strerror(errno)} + ")";
            // A constructor that throws never gets its destructor run, so a --report FIFO already
            // held must be closed here when --screenshot fails.
            for (const int open : held)
                ::close(open);
            throw UsageError(std::string{flag} + ": " + path.string() + why);
        }
        held.push_back(fd);
    }
}

OutputFifos::~OutputFifos() {
    for (const int fd : held)
        ::close(fd);
}
