// A 1280x720 frame of 300 rotated sprites from one atlas and 20 text labels, drawn by the engine and by a
// bare SDL program reading the same scene file, both through OpenGL offscreen in one process. The two sides
// take turns in rounds (which goes first alternates), so a machine that slows down or speeds up during the
// run weighs on both alike; the ratio is the median of the rounds' ratios.
//   render_bench                      the benchmark
//   render_bench --write-assets DIR   only writes the benchmark's assets (for process_bounds.py)

#include "../BoundReporter.h"
#include "../ScratchFolder.h"
#include "BareSdlScene.h"
#include "BenchScene.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Stage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

namespace {

constexpr int rounds = 200;
constexpr int framesPerRound = 4;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds per frame over one round.
double timeRound(const std::function<void()>& frame) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < framesPerRound; ++i)
        frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           framesPerRound;
}

} // namespace

int main(int argc, char** argv) {
    // Both sides draw through OpenGL with no window: the offscreen driver (EGL). Mesa's software rasteriser
    // on one thread: on a shared machine its worker threads wait on the scheduler, which measured as a
    // spread of 0.2 in the ratio between runs, against 0.03 on one thread.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LP_NUM_THREADS", "1", 0);
    if (argc == 3 && std::string_view{argv[1]} == "--write-assets") {
        writeBenchAssets(LONGDRAW_BENCH_ART, argv[2]);
        return 0;
    }
    const ScratchFolder scratch{"longdraw-render-bench"};
    const std::filesystem::path assets = writeBenchAssets(LONGDRAW_BENCH_ART, scratch / "assets");
    engine::Stage stage{
        {.mode = engine::DisplayMode::Offscreen, .width = 1280, .height = 720}, assets / "art", false};
    engine::SettingsStore settings{scratch / "prefs"};
    engine::Runtime runtime{engine::Resources{assets}, settings};
    const auto drawers = stage.show(runtime);
    runtime.loadSceneNow("BenchSprites");
    BareSdlScene bare{1280, 720, (assets / "scenes" / "BenchSprites.json").c_str()};

    const std::string engineRenderer = stage.display().rendererName();
    const std::string bareRenderer = bare.rendererName();
    std::printf("renderers: engine %s, bare SDL program %s\n", engineRenderer.c_str(), bareRenderer.c_str());
    if (engineRenderer != bareRenderer) {
        std::fputs("refused: the two sides must draw with the same renderer\n", stderr);
        return 2;
    }

    float turn = 0;
    const std::function<void()> engineFrame = [&] {
        runtime.frame(1.0 / 60);
        stage.display().device().present();
    };
    const std::function<void()> bareFrame = [&] { bare.frame(turn += 0.01f); };
    timeRound(engineFrame);
    timeRound(bareFrame);
    std::vector<double> engineMs, bareMs, ratios;
    for (int round = 0; round < rounds; ++round) {
        const bool engineFirst = round % 2 == 0;
        const double first = timeRound(engineFirst ? engineFrame : bareFrame);
        const double second = timeRound(engineFirst ? bareFrame : engineFrame);
        engineMs.push_back(engineFirst ? first : second);
        bareMs.push_back(engineFirst ? second : first);
        ratios.push_back(engineMs.back() / bareMs.back());
    }
    std::printf("medians of %d rounds of %d frames: engine %.3f ms, bare SDL program %.3f ms per frame\n",
                rounds, framesPerRound, median(engineMs), median(bareMs));
    return printFigures({
               {"frame / bare SDL program's frame (ratio)", median(ratios), 1.3},
               {"frame through OpenGL offscreen (ms)", median(engineMs), 3},
           })
               ? 0
               : 1;
}
