// How the headless frame grows with the scene: the cost of each flying bird (a collider without a body that
// its own update moves every frame) from 10 to 600 birds, and the frame of a still scene from 180 to 2880
// ground tiles (static boxes under a resting body, nothing moving). Sizes are timed in turns, round after
// round, and each figure is the median of its rounds, so a machine that slows down weighs on every size.
// The flock sizes are one scene of 600 birds with only the first N switched on: separate scenes for each
// size put their ground and body at other addresses, and the few hundred nanoseconds that layout moves a
// frame outweighed what ten birds add to it. A bird's cost is taken within each round, against the same
// scene with every bird switched off, timed in the same round. Rounds are timed on the thread's own CPU
// clock: on a shared machine the scheduler hands the core to others for whole slices of milliseconds, which
// land on the long rounds of a big flock more often than on the short ones, and by the wall clock made 600
// birds look up to twice as dear each as 10.

#include "BoundReporter.h"
#include "ScratchFolder.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>
#include <vector>

namespace {

using engine::Vec3;

constexpr double frameDelta = 1.0 / 60;
constexpr float physicsStep = 0.002f;
constexpr int rounds = 61;
constexpr int framesPerRound = 240;
constexpr int duelTiles = 180;

const ScratchFolder& scratch() {
    static const ScratchFolder folder{"longdraw-scaling-bench"};
    return folder;
}

double threadMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Flies back and forth across the sky, as a bird of the hunt does.
class Flier : public engine::Component {
public:
    static constexpr std::string_view typeId = "Flier";
    std::string_view typeName() const override { return typeId; }
    float speed = 5;
    void update() override {
        Vec3 at = transform().position() + Vec3{speed * engine::Time::deltaTime(), 0, 0};
        if (at.x > 60 || at.x < -60)
            speed = -speed;
        transform().setPosition(at);
    }
};

// A scene of the duel's kind: a row of ground tiles, a body resting on them, and `birds` fliers above.
class Scene {
public:
    static constexpr int settleFrames = 120;

    Scene(int tiles, int birds)
        : settings(scratch() / ("prefs-" + std::to_string(tiles) + "-" + std::to_string(birds))),
          runtime(engine::Resources{scratch() / "assets"}, settings) {
        runtime.clock().setFixedDeltaTime(physicsStep);
        // Rows of 180 along x, as wide as the duel's ground, stacked below it.
        for (int i = 0; i < tiles; ++i) {
            engine::GameObject& tile = runtime.createObject("tile");
            tile.transform().setPosition({static_cast<float>(i % duelTiles) * 0.5f - 45,
                                          -2.0f - static_cast<float>(i / duelTiles), 0});
            tile.addComponent<engine::BoxCollider>().setSize({0.5f, 0.5f, 1});
        }
        engine::GameObject& figure = runtime.createObject("figure");
        figure.transform().setPosition({0, -1.45f, 0});
        figure.addComponent<engine::BoxCollider>().setSize({0.5f, 0.6f, 1});
        figure.addComponent<engine::Rigidbody>().setFreezeRotation(true);
        for (int i = 0; i < birds; ++i) {
            engine::GameObject& bird = runtime.createObject("bird");
            bird.transform().setPosition(
                {static_cast<float>(i % 100) * 1.2f - 60, 6.0f + static_cast<float>(i / 100) * 1.5f, 0});
            bird.addComponent<engine::SphereCollider>().setRadius(0.4f);
            bird.addComponent<Flier>().speed = 3.0f + static_cast<float>(i % 5);
            flock.push_back(&bird);
        }
        // Past the first frames: every start done, the body at rest on the ground.
        settle();
    }

    // Only the first `count` birds fly; the others are switched off, out of the frame and the physics.
    void flyBirds(std::size_t count) {
        for (std::size_t i = 0; i < flock.size(); ++i)
            if (flock[i]->activeSelf() != (i < count))
                flock[i]->setActive(i < count);
        settle();
    }

    // Microseconds of this thread's running per frame over one round.
    double timeRound() {
        const double start = threadMicroseconds();
        for (int i = 0; i < framesPerRound; ++i)
            runtime.frame(frameDelta);
        return (threadMicroseconds() - start) / framesPerRound;
    }

private:
    void settle() {
        for (int frame = 0; frame < settleFrames; ++frame)
            runtime.frame(frameDelta);
    }

    engine::SettingsStore settings;
    engine::Runtime runtime;
    std::vector<engine::GameObject*> flock; // owned by the runtime, which lives as long as this
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Microseconds per frame of each flock size in each round, timed in turns on one scene.
std::vector<std::vector<double>> flockSamples(Scene& scene, const std::vector<int>& birdCounts) {
    std::vector<std::vector<double>> samples(birdCounts.size(), std::vector<double>(rounds));
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < birdCounts.size(); ++i) {
            const std::size_t at = (i + static_cast<std::size_t>(round)) % birdCounts.size();
            scene.flyBirds(static_cast<std::size_t>(birdCounts[at]));
            samples[at][static_cast<std::size_t>(round)] = scene.timeRound();
        }
    return samples;
}

// Microseconds per frame of each scene in each round, timed in turns.
std::vector<std::vector<double>> frameSamples(std::vector<std::unique_ptr<Scene>>& scenes) {
    std::vector<std::vector<double>> samples(scenes.size(), std::vector<double>(rounds));
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            // Each round in another order, so no size always follows the same one.
            const std::size_t at = (i + static_cast<std::size_t>(round)) % scenes.size();
            samples[at][static_cast<std::size_t>(round)] = scenes[at]->timeRound();
        }
    return samples;
}

// Largest over smallest; a cost measured at zero or below says the run could not tell the sizes apart, which
// holds no bound.
double spread(const std::vector<double>& values) {
    const double smallest = *std::min_element(values.begin(), values.end());
    if (smallest <= 0)
        return std::numeric_limits<double>::infinity();
    return *std::max_element(values.begin(), values.end()) / smallest;
}

} // namespace

int main() {
    const std::vector<int> birdCounts{0, 10, 40, 150, 300, 600};
    auto flock = std::make_unique<Scene>(duelTiles, birdCounts.back());
    const std::vector<std::vector<double>> samples = flockSamples(*flock, birdCounts);
    flock.reset();
    std::printf("%8s %12s %14s\n", "birds", "frame us", "us per bird");
    std::vector<double> perBird;
    for (std::size_t i = 0; i < birdCounts.size(); ++i) {
        if (birdCounts[i] == 0) {
            std::printf("%8d %12.2f %14s\n", 0, median(samples[i]), "-");
            continue;
        }
        std::vector<double> costs;
        for (std::size_t round = 0; round < samples[i].size(); ++round)
            costs.push_back((samples[i][round] - samples[0][round]) / birdCounts[i]);
        perBird.push_back(median(costs));
        std::printf("%8d %12.2f %14.3f\n", birdCounts[i], median(samples[i]), perBird.back());
    }

    const std::vector<int> tileCounts{180, 360, 720, 1440, 2880};
    std::vector<std::unique_ptr<Scene>> grounds;
    for (const int tiles : tileCounts)
        grounds.push_back(std::make_unique<Scene>(tiles, 0));
    std::vector<double> stillCosts;
    for (const std::vector<double>& tileSamples : frameSamples(grounds))
        stillCosts.push_back(median(tileSamples));
    std::printf("\n%8s %12s\n", "tiles", "frame us");
    for (std::size_t i = 0; i < tileCounts.size(); ++i)
        std::printf("%8d %12.2f\n", tileCounts[i], stillCosts[i]);

    return printFigures({
               {"cost per bird, 10 to 600 birds: largest / smallest", spread(perBird), 1.25},
               {"still frame, 180 to 2880 tiles: largest / smallest", spread(stillCosts), 1.10},
           })
               ? 0
               : 1;
}
