#include "TemporaryFolder.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder just made has its lock file locked within moments; one left alone this long with its lock
// free is no run's.
constexpr std::time_t unlockedSeconds = 60;
constexpr std::time_t withoutLockSeconds = 24 * 60 * 60;

// Whether the folder at `path` (a real folder of this user's, not a link) is a killed run's, decided under
// its lock when it has one, which `heldLock` then holds until the caller closes it.
bool isStale(const std::filesystem::path& path, int& heldLock) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return false;
    const std::time_t age = std::time(nullptr) - status.st_mtime;
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    heldLock = ::openat(folder, TemporaryFolder::lockFileName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const int openError = errno;
    ::close(folder);
    if (heldLock < 0)
        return openError == ENOENT && age >= withoutLockSeconds;
    return age >= unlockedSeconds && ::flock(heldLock, LOCK_EX | LOCK_NB) == 0;
}

void removeStaleFolders(const std::filesystem::path& parent, const std::string& prefix) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
        const std::string name = entry.path().filename().string();
        // mkdtemp's six characters after the prefix and its dash, and nothing else.
        if (name.size() != prefix.size() + 7 || !name.starts_with(prefix + "-"))
            continue;
        int heldLock = -1;
        if (isStale(entry.path(), heldLock))
            std::filesystem::remove_all(entry.path(), error); // removes links inside, never what they name
        if (heldLock >= 0)
            ::close(heldLock);
    }
}

} // namespace

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    const std::filesystem::path parent = std::filesystem::temp_directory_path();
    removeStaleFolders(parent, prefix);
    std::string pattern = (parent / (prefix + "-XXXXXX")).string();
    // mkdtemp makes the folder with a name no one else has, readable by this user only.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
    folder = pattern;
    lock = ::open((folder / lockFileName).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        const std::string why = std::strerror(errno);
        if (lock >= 0)
            ::close(lock);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        throw std::runtime_error("cannot lock the temporary folder " + pattern + ": " + why);
    }
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (lock >= 0)
        ::close(lock);
}
