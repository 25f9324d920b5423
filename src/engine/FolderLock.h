#pragma once

#include <filesystem>
#include <string>

namespace engine {

// An advisory lock on a folder, held from construction to destruction, that serialises everyone in any
// process who takes it on the same folder (flock on the folder itself: no lock file to plant or leave
// behind). The constructor waits for the lock. When the folder cannot be opened or locked, held() is false
// and problem() says why; the caller decides whether to go on without it.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return fd >= 0; }
    const std::string& problem() const { return why; }

private:
    int fd = -1;
    std::string why;
};

} // namespace engine
