// A 1280x720 frame of 300 rotated sprites from one atlas and 20 text labels, drawn by the engine and by a
// bare SDL program, side by side in one run.

#include "../BoundReporter.h"
#include "BareSdlScene.h"
#include "BenchScene.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Stage.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

fs::path scratch(const char* name) {
    const fs::path folder = fs::temp_directory_path() / "longdraw-bench" / name;
    fs::remove_all(folder);
    return folder;
}

void engineFrame(benchmark::State& state) {
    const fs::path assets = writeBenchAssets(LONGDRAW_BENCH_ART);
    engine::Stage stage{
        {.mode = engine::DisplayMode::Offscreen, .width = 1280, .height = 720}, assets / "art", false};
    engine::SettingsStore settings{scratch("render-prefs")};
    engine::Runtime runtime{engine::Resources{assets}, settings};
    const auto drawers = stage.show(runtime);
    runtime.loadSceneNow("BenchSprites");
    for (auto _ : state) {
        runtime.frame(1.0 / 60);
        stage.display().device().present();
    }
    state.SetLabel(stage.display().rendererName());
}
BENCHMARK(engineFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void bareSdlFrame(benchmark::State& state) {
    BareSdlScene scene{1280, 720};
    float turn = 0;
    for (auto _ : state)
        scene.frame(turn += 0.01f);
}
BENCHMARK(bareSdlFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    // Both sides draw through OpenGL with no window: the offscreen driver (EGL).
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return runWithBounds(argc, argv,
                         {
                             {"frame / bare SDL program's frame (ratio)", "engineFrame", "bareSdlFrame", 1.3},
                             {"frame through OpenGL offscreen (ms)", "engineFrame", "", 3},
                         });
}
