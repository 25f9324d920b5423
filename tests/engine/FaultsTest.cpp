/*
 * Makes hooks, wait conditions, scene loads and long frames misbehave, and checks that the runtime
 * carries on. The components write each hook to the shared journal, which the tests then count or
 * search, while a LogCapture holds the lines the engine logs about failures. Frames are driven by
 * hand through run(), so removals and scene changes show up after a known number of them. The last
 * test drives a Clock alone, without a runtime.
 */
#include "RuntimeFixture.h"
#include "TestComponents.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <stdexcept>

using engine::GameObject;
using testing::HasSubstr;

namespace {

// Throws from the hook it is told to, every time that hook runs.
class Faulty : public Probe {
public:
    static constexpr std::string_view typeId = "Faulty";
    std::string_view typeName() const override { return typeId; }

    // Name of the hook that throws. Left empty it matches none, which makes a well-behaved
    // neighbour of the same type.
    std::string failing;
    void fail(const std::string& hook) {
        // Noted before the throw, so a failing hook is still counted in the journal.
        note(hook);
        if (hook == failing)
            throw std::runtime_error("broken " + hook);
    }
    void awake() override { fail("awake"); }
    void onEnable() override { fail("onEnable"); }
    void start() override { fail("start"); }
    void update() override { fail("update"); }
    void lateUpdate() override { fail("lateUpdate"); }
    void onDisable() override { fail("onDisable"); }
    void onDestroy() override { fail("onDestroy"); }
};

// Waits on a condition that throws once it is asked a second time.
class Waiter : public Probe {
public:
    static constexpr std::string_view typeId = "Waiter";
    std::string_view typeName() const override { return typeId; }
    void start() override { startRoutine(waitForNothing()); }

private:
    engine::Routine waitForNothing() {
        // Held in a local of the coroutine, so it stays alive while the routine is suspended. The
        // first call makes asked 1 and answers false; the second makes it 2 and throws.
        const std::function<bool()> never = [this] {
            if (++asked > 1)
                throw std::runtime_error("no answer");
            return false;
        };
        co_await engine::waitUntil(never);
        // Must never be reached: the test looks for this note to show that the routine ended at
        // the throw.
        note("resumed");
    }
    int asked = 0;
};

// Starts a routine that waits a frame once per frame, to show the scheduler still sweeps its dead.
class Ticker : public Probe {
public:
    static constexpr std::string_view typeId = "Ticker";
    std::string_view typeName() const override { return typeId; }
    void update() override { startRoutine(tick()); }

private:
    engine::Routine tick() { co_await engine::nextFrame(); }
};

// Loads the second scene at once from the hook it is told to.
class SceneSwitcher : public Probe {
public:
    static constexpr std::string_view typeId = "SceneSwitcher";
    std::string_view typeName() const override { return typeId; }
    bool fromContact = false;
    void update() override {
        if (!fromContact)
            switchScene();
    }
    void onCollisionEnter(const engine::Collision&) override {
        if (fromContact)
            switchScene();
    }
    void switchScene() {
        // The call has to return with this component still alive, because the note after it uses
        // the component. Were the old scene torn down inside the call, its onDestroy would come
        // before "asked" in the journal.
        gameObject().runtime().loadSceneNow("Second");
        note("asked");
    }
};

} // namespace

class Faults : public RuntimeTest {
protected:
    Faults() {
        journal().clear();
        // The scenes loaded below bring Probe components of their own, so the type is registered
        // before any load.
        runtime.components().add<Probe>();
    }
};

TEST_F(Faults, AThrowingHookCostsALogLineAndTheFrameGoesOn) {
    for (const char* hook :
         {"awake", "onEnable", "start", "update", "lateUpdate", "onDisable", "onDestroy"}) {
        SCOPED_TRACE(hook);
        journal().clear();
        engine::LogCapture log;
        GameObject& object = runtime.createObject("faulty");
        // Adding a component to an active object wakes it at once. Switched off first, the object
        // gets both components and the failing hook's name before anything wakes.
        object.setActive(false);
        object.addComponent<Faulty>().failing = hook;
        object.addComponent<Faulty>();
        object.setActive(true);
        runtime.createObject("bystander").addComponent<Probe>();
        run(2);
        runtime.destroy(object);
        runtime.destroy(*runtime.find("bystander"));
        // Removal happens at the end of a frame, so this frame is what runs onDisable and
        // onDestroy.
        run(1);
        EXPECT_THAT(log.text(), HasSubstr(std::string{"faulty: Faulty."} + hook + " failed: broken " + hook));
        // The neighbour on the object and the bystander lived their whole life.
        const auto seen = [](const std::string& line) {
            return std::count(journal().begin(), journal().end(), line);
        };
        for (const char* step :
             {"awake", "onEnable", "start", "update", "lateUpdate", "onDisable", "onDestroy"}) {
            EXPECT_GE(seen(std::string{"bystander:"} + step), 1) << step;
            // Two Faulty components share the object's name, so each step must be noted twice as
            // often as by the single bystander: 2 updates there mean 4 here. A component dropped
            // after its throw would break the ratio.
            EXPECT_EQ(seen(std::string{"faulty:"} + step), 2 * seen(std::string{"bystander:"} + step))
                << step;
        }
        EXPECT_EQ(runtime.objectCount(), 0u);
    }
}

TEST_F(Faults, AThrowingConditionEndsItsRoutineAndCleanUpGoesOn) {
    engine::LogCapture log;
    runtime.createObject("waiter").addComponent<Waiter>();
    runtime.createObject("ticker").addComponent<Ticker>();
    run(3);
    EXPECT_THAT(log.text(), HasSubstr("waiter: Waiter.waitUntil failed: no answer"));
    run(100);
    // By now 103 frames have each started a ticker routine, so a scheduler that kept finished ones
    // would hold over a hundred.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "waiter:resumed"), 0);
    // One routine started per frame and each done a frame later: finished ones are swept away.
    EXPECT_LE(runtime.scheduler().count(), 3u);
}

TEST_F(Faults, ASceneLoadedAtOnceFromInsideAFrameWaitsForTheFrameToEnd) {
    for (const bool fromContact : {false, true}) {
        SCOPED_TRACE(fromContact ? "from a contact" : "from update");
        journal().clear();
        runtime.loadSceneNow("First");
        GameObject& ground = runtime.createObject("ground");
        ground.addComponent<engine::BoxCollider>().setSize({10, 1, 10});
        GameObject& switcher = runtime.createObject("switcher");
        // The ground's top is at y 0.5 and the ball of radius 0.25 reaches down to 0.49, so they
        // overlap by 0.01 and touch without a fall.
        switcher.transform().setPosition({0, 0.74f, 0});
        switcher.addComponent<engine::SphereCollider>().setRadius(0.25f);
        switcher.addComponent<engine::Rigidbody>();
        switcher.addComponent<SceneSwitcher>().fromContact = fromContact;
        // Stops as soon as the scene has changed. The limit of 60 frames turns a switch that never
        // comes into a failed check.
        for (int frame = 0; frame < 60 && runtime.activeSceneName() != "Second"; ++frame)
            run(1);
        EXPECT_EQ(runtime.activeSceneName(), "Second");
        EXPECT_EQ(runtime.find("switcher"), nullptr);
        EXPECT_NE(runtime.find("second"), nullptr);
        // If the note is missing, find gives the end of the journal, which is not less than any
        // position, so the check below fails then too.
        const auto asked = std::find(journal().begin(), journal().end(), "switcher:asked");
        const auto gone = std::find(journal().begin(), journal().end(), "first:onDestroy");
        EXPECT_LT(asked, gone) << "the hook finished before the old scene went";
    }
}

// A frame is worth its seconds times the time scale, cut into steps of 0.02 s, with at most 16
// steps. An ordinary 0.1 s gives 5, and 0.02 s at scale 10 gives 0.2 s and so 10. A stall of 5 s
// would need 250 steps, or 2500 at scale 10, and both stop at 16.
TEST(PhysicsCatchUp, IsBoundedPerFrameAfterTheTimeScale) {
    struct Case {
        const char* what;
        float timeScale;
        double frameSeconds;
        int steps;
    } cases[] = {
        {"an ordinary frame", 1, 0.1, 5},
        {"a stall", 1, 5.0, 16},
        {"fast forward", 10, 0.02, 10},
        {"a stall fast-forwarded", 10, 5.0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Clock clock;
        clock.setFixedDeltaTime(0.02f);
        clock.setTimeScale(c.timeScale);
        clock.beginFrame(c.frameSeconds);
        int steps = 0;
        // Each call that returns true uses up one step that is due, so the loop ends when the
        // frame's share is spent.
        while (clock.takePhysicsStep())
            ++steps;
        EXPECT_EQ(steps, c.steps);
    }
}
