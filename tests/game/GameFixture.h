#pragma once

#include "TestFolder.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/ScriptedInput.h"
#include "engine/SettingsStore.h"
#include "engine/Stage.h"
#include "game/GameComponents.h"
#include "game/GameSounds.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// The game as a player meets it, headless: the real assets, every component, a stage that draws nothing,
// a fresh settings store, a fixed frame delta, a fixed seed and a scripted pointer.
class GameTest : public testing::Test {
protected:
    GameTest() : GameTest(1280, 720) {}
    // A game view of the given output size in pixels, over the real assets or some of them replaced.
    GameTest(int width, int height, engine::Resources assets = engine::Resources{LONGDRAW_ASSETS})
        : stage({.mode = engine::DisplayMode::None, .width = width, .height = height},
                std::filesystem::path{LONGDRAW_ASSETS} / "art", false),
          settings(testFolder()), runtime(std::move(assets), settings), drawers(stage.show(runtime)) {
        addGameSounds(stage.sounds());
        addGameMusic(stage.sounds());
        registerGameComponents(runtime.components());
        runtime.setInputSource(&pointer);
        // A test plays the same draws every run; one that needs others seeds again.
        engine::Random::seed(1);
    }

    void run(int frames, double delta = 1.0 / 60) {
        for (int i = 0; i < frames; ++i)
            runtime.frame(delta);
    }

    // Clicks the UI object in the next two frames, as a finger would.
    void click(std::string_view object) {
        const auto centre = drawers->ui.centreOf(object);
        ASSERT_TRUE(centre) << object << " is not on screen";
        const std::uint64_t next = runtime.clock().frameCount() + 1;
        pointer.press(next, *centre).release(next + 1);
        run(2);
    }

    engine::Stage stage;
    engine::SettingsStore settings;
    engine::Runtime runtime;
    std::unique_ptr<engine::StageDrawers> drawers;
    engine::ScriptedInput pointer;
};
