#pragma once

#include "TestFolder.h"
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
    RuntimeTest() : settings(testFolder()), runtime(engine::Resources{LONGDRAW_TEST_FIXTURES}, settings) {
        runtime.clock().setFixedDeltaTime(0.002f);
    }

    void run(int frames, double delta = 1.0 / 60) {
        for (int i = 0; i < frames; ++i)
            runtime.frame(delta);
    }

    engine::SettingsStore settings;
    engine::Runtime runtime;
};
