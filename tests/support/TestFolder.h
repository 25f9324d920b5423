#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// An empty folder of the running test's own, under the system's temporary folder.
inline std::filesystem::path testFolder() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    auto folder = std::filesystem::temp_directory_path() / "longdraw-tests" /
                  (std::string{info->test_suite_name()} + "." + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
