#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The steps of an atomic write, in the order they happen.
enum class WriteStep {
    Create,     // create a temporary file of this write's own beside the target
    Write,      // write the contents into it
    Sync,       // fsync it
    Close,      // close it
    Backup,     // hard-link the current target as the backup (via a temporary link and a rename)
    Replace,    // rename the temporary file over the target
    SyncFolder, // fsync the folder so the renames survive a power loss
};

struct WriteError {
    WriteStep step;
    std::string operation; // the failing call and its paths, e.g. "fsync /save/prefs.json.tmp"
    int errorNumber;       // errno, or what a fault hook returned

    // "<operation>: <strerror>"
    std::string message() const;
};

// Called before each step; returning a nonzero errno makes that step fail as if its system call had.
// Only tests install one, to reach the failure paths of a real disk.
using WriteFault = std::function<int(WriteStep)>;

// Replaces `target` with `contents` so that after a crash or power loss at any instant the target holds
// either its previous contents or the new ones in full. The temporary file is `target` + ".tmp-" and six
// random characters, created exclusively (never through a link planted there) and readable by its owner
// only, so two writers never share one; the file at the target ends up with the owner-only mode too.
// If `backup` is not empty and the target exists, the backup is replaced by the current target before the
// target is replaced (through a link of its own at `backup` + ".tmp-" and six random characters), so a
// complete file is at the target path at every instant and the backup is the previous version. A backup
// that cannot be made does not stop the write: the target is still replaced, and the failure goes to
// `backupFailure` when given. On failure the temporary files are removed; if the step that failed comes
// before Replace the target is untouched. Returns nothing on success.
std::optional<WriteError> writeFileAtomically(const std::filesystem::path& target, std::string_view contents,
                                              const std::filesystem::path& backup = {},
                                              const WriteFault& fault = {},
                                              std::optional<WriteError>* backupFailure = nullptr);

// The prefix of every temporary file that a write to `target` makes.
std::string temporaryPrefix(const std::filesystem::path& target);

// Writes `contents` to `path` (made or emptied; any kind of file, so a report may go to /dev/stdout) and
// closes it. A FIFO that no one reads is a failure at once, not a wait. A short write or a failing close is a
// failure, so nothing is called written that is not. Returns what went wrong ("write /tmp/r.json: No space
// left on device"), or nothing.
std::optional<std::string> writeWholeFile(const std::filesystem::path& path, std::string_view contents);

// Why a whole-file read gave nothing.
struct ReadProblem {
    bool missing = false; // there is no file at the path (ENOENT)
    std::string text; // completes "<path> ...": "is a FIFO, not a regular file", "is larger than 10 bytes"
};

// Reads a whole regular file. The open never blocks and anything but a regular file (a FIFO, a device, a
// socket, a folder, or a link to one) is refused by its kind before a byte is read, so a file planted in
// the game's way cannot hang it. More than `maxBytes` is refused too.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, ReadProblem& problem,
                                           std::size_t maxBytes = SIZE_MAX);

} // namespace engine
