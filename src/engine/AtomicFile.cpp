#include "engine/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace engine {

std::string WriteError::message() const { return operation + ": " + std::strerror(errorNumber); }

namespace {

// Whatever an early return leaves behind: an open descriptor, a temporary file not yet renamed.
struct TempFile {
    std::filesystem::path path;
    int fd = -1;
    bool exists = false;

    ~TempFile() {
        if (fd >= 0)
            ::close(fd);
        if (exists)
            ::unlink(path.c_str());
    }
};

int writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return -1;
        if (written == 0) {
            errno = EIO; // a regular file that accepts nothing would otherwise spin here
            return -1;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// A file system without hard links (the browser's in-memory one, FAT) still keeps a backup: a copy, made
// before the target is replaced, so the target is never missing either.
bool linksRefused(int error) {
    return error == EMLINK || error == EPERM || error == ENOSYS || error == EOPNOTSUPP;
}

int copyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    int readError = 0;
    const std::optional<std::string> contents = readWholeFile(from, readError);
    if (!contents) {
        errno = readError;
        return -1;
    }
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    const int result = writeAll(fd, *contents) == 0 && ::fsync(fd) == 0 ? 0 : -1;
    const int savedErrno = errno;
    ::close(fd);
    if (result != 0)
        ::unlink(to.c_str());
    errno = savedErrno;
    return result;
}

std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

} // namespace

std::optional<WriteError> writeFileAtomically(const std::filesystem::path& target, std::string_view contents,
                                              const std::filesystem::path& backup, const WriteFault& fault) {
    // The fault hook runs first; `call` returns a negative value and sets errno when the system call fails.
    auto step = [&](WriteStep which, std::string operation, auto&& call) -> std::optional<WriteError> {
        int error = fault ? fault(which) : 0;
        if (error == 0 && call() < 0)
            error = errno;
        if (error == 0)
            return std::nullopt;
        return WriteError{which, std::move(operation), error};
    };

    std::string tempName = temporaryPrefix(target) + "XXXXXX";
    TempFile temp;
    if (auto error = step(WriteStep::Create, "create " + tempName,
                          [&] { return temp.fd = ::mkostemp(tempName.data(), O_CLOEXEC); }))
        return error;
    temp.path = tempName;
    temp.exists = true;
    if (auto error = step(WriteStep::Write, "write " + tempName, [&] { return writeAll(temp.fd, contents); }))
        return error;
    if (auto error = step(WriteStep::Sync, "fsync " + tempName, [&] { return ::fsync(temp.fd); }))
        return error;
    if (auto error =
            step(WriteStep::Close, "close " + tempName, [&] { return ::close(std::exchange(temp.fd, -1)); }))
        return error;

    if (!backup.empty()) {
        // Linking keeps the target in place: there is no instant without a complete store. The link goes
        // to a temporary name first because link() refuses to replace an existing backup.
        const std::filesystem::path backupTemp = withSuffix(backup, ".tmp");
        bool linked = false;
        if (auto error =
                step(WriteStep::Backup, "link " + target.string() + " -> " + backupTemp.string(), [&] {
                    ::unlink(backupTemp.c_str()); // left over from a crash
                    if (::link(target.c_str(), backupTemp.c_str()) == 0 ||
                        (linksRefused(errno) && copyFile(target, backupTemp) == 0)) {
                        linked = true;
                        return 0;
                    }
                    return errno == ENOENT ? 0 : -1; // no current version, so nothing to keep
                }))
            return error;
        if (linked && ::rename(backupTemp.c_str(), backup.c_str()) != 0) {
            WriteError error{WriteStep::Backup, "rename " + backupTemp.string() + " -> " + backup.string(),
                             errno};
            ::unlink(backupTemp.c_str());
            return error;
        }
    }

    if (auto error = step(WriteStep::Replace, "rename " + tempName + " -> " + target.string(),
                          [&] { return ::rename(temp.path.c_str(), target.c_str()); }))
        return error;
    temp.exists = false;

    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    return step(WriteStep::SyncFolder, "fsync " + folder.string(), [&] {
        const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0)
            return -1;
        const int synced = ::fsync(folderFd);
        const int savedErrno = errno;
        ::close(folderFd);
        errno = savedErrno;
        return synced;
    });
}

std::string temporaryPrefix(const std::filesystem::path& target) { return target.string() + ".tmp-"; }

std::optional<std::string> readWholeFile(const std::filesystem::path& path, int& errorNumber,
                                         std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        errorNumber = errno;
        return std::nullopt;
    }
    std::string contents;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            errorNumber = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        if (contents.size() + static_cast<std::size_t>(got) > maxBytes) {
            errorNumber = EFBIG;
            ::close(fd);
            return std::nullopt;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return contents;
}

} // namespace engine
