#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <stdlib.h>
#include <string>

// This test process's own folder under the system's temporary folder, so that checkouts and parallel runs
// never share one; it goes, with everything in it, when the process exits.
inline const std::filesystem::path& processFolder() {
    struct Owned {
        Owned() {
            std::string pattern = (std::filesystem::temp_directory_path() / "longdraw-tests-XXXXXX").string();
            if (!::mkdtemp(pattern.data()))
                throw std::runtime_error("cannot make a temporary folder " + pattern);
            path = pattern;
        }
        ~Owned() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::path path;
    };
    static const Owned folder;
    return folder.path;
}

// An empty folder of the running test's own, inside the process's folder.
inline std::filesystem::path testFolder() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    auto folder = processFolder() / (std::string{info->test_suite_name()} + "." + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
