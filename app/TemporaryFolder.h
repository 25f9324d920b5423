#pragma once

#include <filesystem>

// A folder of this process's own under the system's temporary folder, removed with everything in it when
// this goes. Empty (and a one-line std::runtime_error from the constructor) when none can be made.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};
