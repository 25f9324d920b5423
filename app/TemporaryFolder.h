#pragma once

#include <filesystem>
#include <string>

// A folder of this process's own under the system's temporary folder, removed with everything in it when
// this goes. Empty (and a one-line std::runtime_error from the constructor) when none can be made.
//
// The folder holds a lock file locked for this object's life, so the folders of runs that were killed can
// be told from those of runs still going: the constructor first removes every folder of the same prefix,
// owned by this user, whose lock is free and which has not changed for a minute (one without a lock file,
// made by an older build, after a day). Links are never followed.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }

    static constexpr const char* lockFileName = "owner.lock";

private:
    std::filesystem::path folder;
    int lock = -1;
};
