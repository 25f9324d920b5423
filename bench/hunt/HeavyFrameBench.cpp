// The heaviest frame of the duel: nine aiming dots and a projectile in flight while an explosion plays, on
// the curved ground with its backdrop. Once headless with and without the dots, to show what the dots
// cost, and once drawn at 1280x720 through OpenGL.

#include "../BoundReporter.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Stage.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameComponents.h"
#include "game/GameSounds.h"
#include "game/camera/CameraController.h"
#include "game/match/GameController.h"
#include "game/projectiles/MainLauncherController.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr int dotCount = 9;
// The staged moment is set up again this often, before its dots, throw or explosion run out.
constexpr int framesPerStaging = 30;
// A strong release at 60 degrees: the impulse that both the throw and its preview get.
const engine::Vec3 release = engine::Vec3{0.5f, 0.866f, 0} * 2.0f;

// The duel scene played to the player's first turn, ready to stage its heaviest moment.
class DuelMoment {
public:
    explicit DuelMoment(const engine::DisplayOptions& display)
        : stage(display, fs::path{LONGDRAW_ASSETS} / "art", false), settings(scratch()),
          runtime(engine::Resources{LONGDRAW_ASSETS}, settings), drawers(stage.show(runtime)) {
        addGameSounds(stage.sounds());
        registerGameComponents(runtime.components());
        settings.setInt("GAMEMODE", 1);
        runtime.loadSceneNow("Game");
        for (int frame = 0; frame < 60 * 20 && !GameController::gameIsStarted; ++frame)
            runtime.frame(1.0 / 60);
    }

    // Clears what the last staging left and throws, explodes and, with `dots`, previews again.
    void restage(bool dots) {
        for (const char* name : {"PlayerProjectile", "Explosion", "TrajectoryDot"})
            while (engine::GameObject* left = runtime.find(name)) {
                left->name = "Cleared";
                runtime.destroy(*left);
            }
        const engine::Vec3 bow = runtime.find("Player/ArmPivot/ShootPosition")->transform().position();
        engine::GameObject& thrown =
            runtime.instantiate(runtime.prefab("Arrow"), bow, engine::eulerToQuat({0, 180, -60}));
        thrown.name = "PlayerProjectile";
        thrown.getComponent<MainLauncherController>()->playerShootVector = release;
        // The camera follows the throw, as it does after a release.
        runtime.findWithTag("MainCamera")->getComponent<CameraController>()->targetToFollow = &thrown;
        runtime.instantiate(runtime.prefab("Explosion"), bow + engine::Vec3{6, 1, -1.5f},
                            engine::Quat{1, 0, 0, 0});
        if (!dots)
            return;
        for (int dot = 0; dot < dotCount; ++dot)
            runtime.instantiate(runtime.prefab("TrajectoryDot"), bow, engine::eulerToQuat({0, 180, -60}))
                .getComponent<engine::Rigidbody>()
                ->addForce(release, engine::ForceMode::Impulse);
    }

    void frame() { runtime.frame(1.0 / 60); }
    void present() { stage.display().device().present(); }
    std::string rendererName() { return stage.display().rendererName(); }

private:
    static fs::path scratch() {
        const fs::path folder = fs::temp_directory_path() / "longdraw-bench" / "heavy-frame-prefs";
        fs::remove_all(folder);
        return folder;
    }

    engine::Stage stage;
    engine::SettingsStore settings;
    engine::Runtime runtime;
    std::unique_ptr<engine::StageDrawers> drawers;
};

void playStaged(benchmark::State& state, DuelMoment& moment, bool dots, bool draw) {
    int framesLeft = 0;
    for (auto _ : state) {
        if (framesLeft-- <= 0) {
            state.PauseTiming();
            moment.restage(dots);
            moment.frame();
            framesLeft = framesPerStaging;
            state.ResumeTiming();
        }
        moment.frame();
        if (draw)
            moment.present();
    }
}

void headlessWithDots(benchmark::State& state) {
    DuelMoment moment{{.mode = engine::DisplayMode::None}};
    playStaged(state, moment, true, false);
}
BENCHMARK(headlessWithDots)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void headlessWithoutDots(benchmark::State& state) {
    DuelMoment moment{{.mode = engine::DisplayMode::None}};
    playStaged(state, moment, false, false);
}
BENCHMARK(headlessWithoutDots)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void drawnThroughOpenGl(benchmark::State& state) {
    DuelMoment moment{{.mode = engine::DisplayMode::Offscreen, .width = 1280, .height = 720}};
    playStaged(state, moment, true, true);
    state.SetLabel(moment.rendererName());
}
BENCHMARK(drawnThroughOpenGl)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    // Drawn through OpenGL with no window: the offscreen driver (EGL).
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    return runWithBounds(
        argc, argv,
        {
            {"heaviest duel frame / the same without dots (ratio)", "headlessWithDots", "headlessWithoutDots",
             1.25},
            {"heaviest duel frame through OpenGL offscreen (ms)", "drawnThroughOpenGl", "", 3},
        });
}
