#pragma once

#include "../engine/RuntimeFixture.h"
#include "RecordingDevice.h"
#include "engine/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRenderer.h"

#include <map>
#include <string>

// Names parameterised cases by their `name` member.
inline constexpr auto caseName = [](const auto& testCase) { return std::string{testCase.param.name}; };

// The fixture scene "Panels" on a headless runtime with a recording device, a scripted pointer and the UI
// renderer drawing every frame. Every button of the scene counts its clicks.
class UiTest : public RuntimeTest {
protected:
    explicit UiTest(RecordingDevice recording = RecordingDevice{}) : device(std::move(recording)) {
        runtime.setInputSource(&input);
        runtime.loadSceneNow("Panels");
        for (const char* name : {"Canvas/Back", "Canvas/Front", "Canvas/Panel/Inner"})
            button(name).onClick.connectUnowned([this, name] { ++clicks[name]; });
    }

    engine::GameObject& object(const std::string& path) {
        engine::GameObject* found = runtime.find(path);
        if (!found)
            throw std::runtime_error("no object " + path);
        return *found;
    }
    engine::ui::Button& button(const std::string& path) {
        return *object(path).getComponent<engine::ui::Button>();
    }

    // The frame number that the next run(1) will be.
    std::uint64_t nextFrame() { return runtime.clock().frameCount() + 1; }

    // Presses at the first point, moves through the others one frame each and releases at the last, one
    // frame per point: a single point presses and releases within one frame.
    void gesture(const std::vector<engine::Vec2>& path) {
        const std::uint64_t first = nextFrame();
        input.press(first, path.front());
        for (std::size_t i = 1; i < path.size(); ++i)
            input.moveTo(first + i, path[i]);
        input.release(first + path.size() - 1);
        run(static_cast<int>(path.size()));
    }

    // The draws of one frame.
    const std::vector<RecordingDevice::Draw>& drawFrame() {
        device.draws.clear();
        run(1);
        return device.draws;
    }

    RecordingDevice device;
    engine::ScriptedInput input;
    engine::ui::UiRenderer ui{runtime, device};
    std::map<std::string, int> clicks;
};

// A 640x360 game view letterboxed at (100, 50) inside a larger output: half the reference size.
class Letterboxed : public UiTest {
protected:
    Letterboxed() : UiTest(RecordingDevice{{0, 0, 840, 460}, {100, 50, 640, 360}}) {}
};
