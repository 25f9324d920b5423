#pragma once

#include "TestFolder.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "game/GameComponents.h"
#include "platform/Platform.h"
#include "platform/ScriptedDevice.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

// The services on a runtime of their own: an assets folder made by the test (two empty scenes and the
// settings asset it writes), scripted platform parts, a fixed frame delta.
class ServicesTest : public testing::Test {
protected:
    ServicesTest() : folder(testFolder()) {
        writeFile("scenes/build.json", R"({ "scenes": ["First", "Second"] })");
        writeFile("scenes/First.json", R"({ "objects": [] })");
        writeFile("scenes/Second.json", R"({ "objects": [] })");
    }

    void writeFile(const std::filesystem::path& relative, const std::string& text) {
        std::filesystem::create_directories((folder / "assets" / relative).parent_path());
        std::ofstream{folder / "assets" / relative} << text;
    }
    void writeSetting(const nlohmann::json& setting) {
        writeFile("Setting/GameSetting.json", setting.dump());
    }

    // Makes the platform and the runtime and loads the first scene; call once the assets are written.
    void start(platform::PlatformParts parts = {}) {
        auto scripted = std::make_unique<platform::ScriptedDevice>();
        device = scripted.get();
        if (!parts.device)
            parts.device = std::move(scripted);
        platform = std::make_unique<platform::Platform>(std::move(parts));
        settings = std::make_unique<engine::SettingsStore>(folder / "prefs");
        runtime = std::make_unique<engine::Runtime>(engine::Resources{folder / "assets"}, *settings);
        registerGameComponents(runtime->components());
        runtime->loadSceneNow("First");
    }

    void run(int frames, double delta = 1.0 / 60) {
        for (int i = 0; i < frames; ++i)
            runtime->frame(delta);
    }
    // Loads a scene by name and lets the load take effect.
    void loadScene(const std::string& name) {
        runtime->loadScene(name);
        run(1);
    }

    ~ServicesTest() override {
        runtime.reset();
        platform.reset();
    }

    std::filesystem::path folder;
    platform::ScriptedDevice* device = nullptr;
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<engine::SettingsStore> settings;
    std::unique_ptr<engine::Runtime> runtime;
};
