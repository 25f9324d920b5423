/*
 * Start tints the bar's fill if there are settings, then launches one coroutine that moves the
 * slider frame by frame, asks for the next scene and finally destroys its own object.
 */
#include "game/frontend/BeforeMainSceneLoad.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/services/GameSetting.h"

namespace Kestrel {

void BeforeMainSceneLoad::fields(engine::Fields& f) {
    f("SceneProgress", SceneProgress);
    f("FillImage", FillImage);
}

void BeforeMainSceneLoad::start() {
    gameSetting = GameSetting::Instance();
    if (gameSetting)
        FillImage->color = gameSetting->LoadFillColor;
    ShowMainScene();
}

void BeforeMainSceneLoad::ShowMainScene() { startRoutine(updateProgress(3)); }

engine::Routine BeforeMainSceneLoad::updateProgress(float timeDelay) {
    const float total = timeDelay;
    while (timeDelay > 0) {
        co_await engine::nextFrame();
        timeDelay -= engine::Time::deltaTime();
        // The share of time used up: with 2.25 of 3 seconds left, (3 - 2.25) / 3 gives 0.25. The
        // last frame can carry it slightly past 1.
        SceneProgress->setValue((total - timeDelay) / total);
    }
    engine::SceneManager::loadScene(1);
    co_await engine::wait(1);
    engine::destroy(gameObject());
}

} // namespace Kestrel
