#include "engine/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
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
    ReadProblem problem;
    const std::optional<std::string> contents = readRegularFile(from, problem);
    if (!contents) {
        errno = problem.missing ? ENOENT : EIO;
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

std::string randomSuffix() {
    static constexpr std::string_view letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string suffix(6, ' ');
    for (char& letter : suffix)
        letter = letters[pick(source)];
    return suffix;
}

// Makes the current `target` the backup. Linking keeps the target in place: there is no instant without a
// complete file. The link goes to a name of this write's own first, because link() refuses to replace an
// existing backup and two writers must never share that name.
template <class Step>
std::optional<WriteError> keepBackup(const std::filesystem::path& target, const std::filesystem::path& backup,
                                     Step& step) {
    std::string linkName;
    bool linked = false;
    if (auto error = step(WriteStep::Backup,
                          "link " + target.string() + " -> " + temporaryPrefix(backup) + "XXXXXX", [&] {
                              for (int attempt = 0; attempt < 100; ++attempt) {
                                  linkName = temporaryPrefix(backup) + randomSuffix();
                                  if (::link(target.c_str(), linkName.c_str()) == 0 ||
                                      (linksRefused(errno) && copyFile(target, linkName) == 0)) {
                                      linked = true;
                                      return 0;
                                  }
                                  if (errno != EEXIST)
                                      break;
                              }
                              return errno == ENOENT ? 0 : -1; // no current version, so nothing to keep
                          }))
        return error;
    if (linked && ::rename(linkName.c_str(), backup.c_str()) != 0) {
        WriteError error{WriteStep::Backup, "rename " + linkName + " -> " + backup.string(), errno};
        ::unlink(linkName.c_str());
        return error;
    }
    return std::nullopt;
}

} // namespace

std::optional<WriteError> writeFileAtomically(const std::filesystem::path& target, std::string_view contents,
                                              const std::filesystem::path& backup, const WriteFault& fault,
                                              std::optional<WriteError>* backupFailure) {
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

    if (!backup.empty())
        if (auto error = keepBackup(target, backup, step); error && backupFailure)
            *backupFailure = std::move(error);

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

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

} // namespace

std::optional<std::string> writeWholeFile(const std::filesystem::path& path, std::string_view contents) {
    // O_NONBLOCK: a FIFO no one reads would otherwise hold the open forever. Writes then block as usual.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENXIO)
        return "open " + path.string() + ": no one is reading the FIFO";
    if (fd < 0)
        return "open " + path.string() + ": " + std::strerror(errno);
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const bool written = writeAll(fd, contents) == 0;
    const int writeError = errno;
    // Some file systems report a full disk only when the file is closed.
    const bool closed = ::close(fd) == 0;
    if (!written)
        return "write " + path.string() + ": " + std::strerror(writeError);
    if (!closed)
        return "close " + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
}

std::optional<std::string> readRegularFile(const std::filesystem::path& path, ReadProblem& problem,
                                           std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that never comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        problem.missing = errno == ENOENT;
        problem.text = problem.missing ? "does not exist"
                                       : std::string("cannot be opened (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    const auto fail = [&](std::string text) -> std::optional<std::string> {
        ::close(fd);
        problem.text = std::move(text);
        return std::nullopt;
    };
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    if (!S_ISREG(status.st_mode))
        return fail("is " + kindOf(status.st_mode) + ", not a regular file");
    const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes)
        return fail(tooLarge);
    std::string contents;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
        if (got == 0)
            break;
        // A file that grows while it is read is held to the bound as well.
        if (contents.size() + static_cast<std::size_t>(got) > maxBytes)
            return fail(tooLarge);
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return contents;
}

} // namespace engine
