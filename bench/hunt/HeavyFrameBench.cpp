// The heaviest frame of the duel: nine aiming dots and a projectile in flight while an explosion plays, on
// the curved ground with its backdrop. Headless, against bare Bullet stepping the same world tightly (the
// game's statics and the projectile; the game moves the dots itself, outside Bullet), to show what the frame
// costs beyond its physics (and without the dots, for comparison); and drawn at 1280x720 through OpenGL,
// against a bare SDL program drawing the same triangles from textures of the same sizes, the two in
// alternating rounds with Mesa on one thread, as in render_bench.

#include "../BoundReporter.h"
#include "../duel/BareDuelWorld.h"
#include "../duel/DuelOpening.h"
#include "CountingNew.h"
#include "DrawTap.h"
#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/CameraController.h"
#include "game/projectiles/MainLauncherController.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

constexpr int dotCount = 9;
// The staged moment is set up again this often, before its dots, throw or explosion run out.
constexpr int framesPerStaging = 30;
// A strong release at 60 degrees: the impulse that both the throw and its preview get.
const engine::Vec3 release = engine::Vec3{0.5f, 0.866f, 0} * 2.0f;

// The duel at the player's first turn, ready to stage its heaviest moment. From then on the frames are
// drawn through a tap on the display's device.
class DuelMoment {
public:
    explicit DuelMoment(const engine::DisplayOptions& display)
        : opening(display, LONGDRAW_ASSETS), runtime(opening.runtime()),
          tap(opening.stage().display().device()),
          drawers(std::make_unique<engine::StageDrawers>(runtime, tap)) {}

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
    void present() { opening.stage().display().device().present(); }
    std::string rendererName() { return opening.stage().display().rendererName(); }
    DrawTap& drawTap() { return tap; }
    std::vector<BareStatic> statics() { return opening.statics(); }

private:
    DuelOpening opening;
    engine::Runtime& runtime;
    DrawTap tap;
    std::unique_ptr<engine::StageDrawers> drawers;
};

void playStaged(benchmark::State& state, DuelMoment& moment, bool dots) {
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
    }
}

void headlessWithDots(benchmark::State& state) {
    DuelMoment moment{{.mode = engine::DisplayMode::None}};
    playStaged(state, moment, true);
}
BENCHMARK(headlessWithDots)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void headlessWithoutDots(benchmark::State& state) {
    DuelMoment moment{{.mode = engine::DisplayMode::None}};
    playStaged(state, moment, false);
}
BENCHMARK(headlessWithoutDots)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The same frames of tight bare physics: the game's statics at that moment and the projectile, by the game's
// clock.
void tightBarePhysics(benchmark::State& state) {
    DuelMoment moment{{.mode = engine::DisplayMode::None}};
    moment.restage(true);
    moment.frame();
    BareDuelWorld world{moment.statics()};
    engine::Clock clock;
    clock.setFixedDeltaTime(BareDuelWorld::physicsStep);
    for (auto _ : state) {
        clock.beginFrame(1.0 / 60);
        while (clock.takePhysicsStep())
            world.step();
    }
}
BENCHMARK(tightBarePhysics)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

constexpr int drawnRounds = 15;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds per frame of `frames` calls.
double timeFrames(int frames, const std::function<void(int)>& frame) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        frame(i);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           frames;
}

// The drawn frame and the bare program in turns; false when the two do not draw alike.
bool drawnAgainstBare(std::vector<Figure>& figures) {
    DuelMoment moment{{.mode = engine::DisplayMode::Offscreen, .width = 1280, .height = 720}};
    const auto staging = [&moment] {
        moment.restage(true);
        moment.frame();
        moment.present();
    };
    const std::function<void(int)> engineFrame = [&moment](int) {
        moment.frame();
        moment.present();
    };
    staging();
    moment.drawTap().record(true);
    for (int i = 0; i < framesPerStaging; ++i)
        engineFrame(i);
    moment.drawTap().record(false);
    BareReplay bare{1280, 720, moment.drawTap()};
    std::printf("renderers: engine %s, bare SDL program %s\n", moment.rendererName().c_str(),
                bare.rendererName().c_str());
    if (moment.rendererName() != bare.rendererName()) {
        std::fputs("refused: the two sides must draw with the same renderer\n", stderr);
        return false;
    }
    const std::function<void(int)> bareFrame = [&bare](int i) { bare.frame(static_cast<std::size_t>(i)); };
    std::vector<double> engineMs, bareMs, ratios;
    for (int round = 0; round < drawnRounds; ++round) {
        staging();
        const bool engineFirst = round % 2 == 0;
        const double first = timeFrames(framesPerStaging, engineFirst ? engineFrame : bareFrame);
        const double second = timeFrames(framesPerStaging, engineFirst ? bareFrame : engineFrame);
        engineMs.push_back(engineFirst ? first : second);
        bareMs.push_back(engineFirst ? second : first);
        ratios.push_back(engineMs.back() / bareMs.back());
    }
    std::printf("drawn through OpenGL, medians of %d rounds of %d frames: engine %.3f ms, bare SDL program "
                "%.3f ms per frame\n",
                drawnRounds, framesPerStaging, median(engineMs), median(bareMs));
    figures.push_back(
        {"heaviest duel frame through OpenGL / bare SDL program's (ratio)", median(ratios), 1.3});
    return true;
}

// The duel between throws, once the camera has settled on the player: nothing is made or removed.
double allocationsPerSteadyFrame() {
    DuelMoment moment{{.mode = engine::DisplayMode::None}};
    for (int frame = 0; frame < 240; ++frame)
        moment.frame();
    constexpr int frames = 120;
    const long before = heapAllocations();
    for (int frame = 0; frame < frames; ++frame)
        moment.frame();
    return static_cast<double>(heapAllocations() - before) / frames;
}

} // namespace

int main(int argc, char** argv) {
    // Drawn through OpenGL with no window: the offscreen driver (EGL), Mesa's rasteriser on one thread.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    setenv("LP_NUM_THREADS", "1", 0);
    std::vector<Figure> figures;
    if (!drawnAgainstBare(figures))
        return 2;
    figures.push_back({"heap allocations in a steady headless duel frame", allocationsPerSteadyFrame(), 0});
    const int headless = runWithBounds(
        argc, argv,
        {
            {"heaviest duel frame / tight bare world (ratio)", "headlessWithDots", "tightBarePhysics", 1.5},
        });
    return printFigures(figures) && headless == 0 ? 0 : 1;
}
