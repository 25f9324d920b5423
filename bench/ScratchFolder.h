#pragma once

#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <string>

// A folder of this benchmark run's own under the system's temporary folder, removed with everything in it
// when the run ends, so benchmarks leave nothing behind and never share a folder.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder " + pattern);
        folder = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // A fresh subfolder.
    std::filesystem::path operator/(const std::string& name) const {
        const std::filesystem::path sub = folder / name;
        std::filesystem::create_directories(sub);
        return sub;
    }

private:
    std::filesystem::path folder;
};
