#pragma once

#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A headless runtime on the fixture assets with a fixed frame delta, and a shared journal that the test
// components write their hooks into.
class RuntimeTest : public testing::Test {
protected:
    static std::filesystem::path freshFolder() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        auto folder = std::filesystem::temp_directory_path() / "longdraw-tests" /
                      (std::string{info->test_suite_name()} + "." + info->name());
        std::filesystem::remove_all(folder);
        return folder;
    }

    RuntimeTest() : settings(freshFolder()), runtime(engine::Resources{LONGDRAW_TEST_FIXTURES}, settings) {
        runtime.clock().setFixedDeltaTime(0.002f);
    }

    void run(int frames, double delta = 1.0 / 60) {
        for (int i = 0; i < frames; ++i)
            runtime.frame(delta);
    }

    engine::SettingsStore settings;
    engine::Runtime runtime;
};
