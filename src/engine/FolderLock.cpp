/*
 * Opens the folder itself and takes an exclusive flock on that descriptor; closing the descriptor
 * lets the lock go.
 */
#include "engine/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = "open " + folder.string() + ": " + std::strerror(errno);
        return;
    }
    int locked = 0;
    // A signal can break off the wait with EINTR, which is no failure, so the call is repeated.
    do
        locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // The error text is built before close, which may change errno.
        why = "flock " + folder.string() + ": " + std::strerror(errno);
        ::close(fd);
        fd = -1;
    }
}

FolderLock::~FolderLock() {
    if (fd >= 0)
        ::close(fd);
}

} // namespace engine
