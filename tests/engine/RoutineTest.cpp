/*
 * Checks when coroutines owned by a component resume, and that they end with their owner. A test
 * component starts one routine from its start hook, the runtime's frames carry it on, and the
 * tests read the shared journal, the scheduler's count and a shared pointer held in the coroutine
 * frame to see how far it got. Further tests cover the clock those waits depend on and waits that
 * span a scene load.
 */
#include "RuntimeFixture.h"
#include "TestComponents.h"
#include "engine/Log.h"

#include <memory>

using engine::GameObject;
using engine::Routine;

namespace {

// Starts one routine of a chosen kind in its start hook and notes each step.
class Waiter : public Probe {
public:
    static constexpr std::string_view typeId = "Waiter";
    std::string_view typeName() const override { return typeId; }

    // What the routine does before its last note: wait for time or for the flag, end its own owner
    // while running, or throw.
    enum class Plan { seconds, untilFlag, destroyOwnerInside, switchOffInside, throws };
    Plan plan = Plan::seconds;
    bool flag = false;
    // Tells whether the coroutine frame is alive: the use count is 2 while a routine holds its
    // copy and 1 when only the component does. The number itself goes up when the routine reaches
    // its end.
    std::shared_ptr<int> witness = std::make_shared<int>(0);

    // The hooks are emptied so that the journal entries of a waiter come from its routine and not
    // from Probe.
    void awake() override {}
    void onEnable() override {}
    // Start runs in the object's first frame and not when the component is added, which leaves
    // makeWaiter() time to set the plan.
    void start() override { startRoutine(run()); }
    void update() override {}
    void lateUpdate() override {}
    void onDisable() override {}
    void onDestroy() override {}

private:
    Routine run() {
        // A local with a destructor: ASan sees it freed exactly once, with the frame.
        std::shared_ptr<int> held = witness;
        note("begun");
        switch (plan) {
        case Plan::seconds:
            co_await engine::wait(0.1f);
            break;
        case Plan::untilFlag: {
            auto condition = engine::waitUntil([this] { return flag; });
            co_await condition;
            break;
        }
        case Plan::destroyOwnerInside:
            // The body is still running when its owner goes, so it carries on to the next
            // co_await, and that is where it must stop.
            gameObject().runtime().destroy(gameObject());
            co_await engine::nextFrame();
            break;
        case Plan::switchOffInside:
            gameObject().setActive(false);
            co_await engine::nextFrame();
            break;
        case Plan::throws:
            throw std::runtime_error("designer data was wrong");
        }
        // The two plans that end their owner must not get here, so this note is the sign of a
        // routine resumed too late.
        note("resumed");
        ++*held;
    }
};

} // namespace

class Routines : public RuntimeTest {
protected:
    // The journal is shared, so entries of an earlier test would be counted here.
    Routines() { journal().clear(); }

    Waiter& makeWaiter(Waiter::Plan plan) {
        GameObject& object = runtime.createObject("waiter");
        Waiter& waiter = object.addComponent<Waiter>();
        waiter.plan = plan;
        return waiter;
    }

    // Counts over all waiters together, since makeWaiter() gives them the same name.
    int resumed() const {
        return static_cast<int>(std::count(journal().begin(), journal().end(), "waiter:resumed"));
    }
};

TEST_F(Routines, SecondsOfScaledTimeBothSidesOfTheBoundary) {
    // The wait begins at 0.05 and so ends at 0.15, which the third frame reaches; the second
    // stands at 0.10.
    makeWaiter(Waiter::Plan::seconds);
    run(1, 0.05); // started in this frame's start hook, at time 0.05
    run(1, 0.05);
    EXPECT_EQ(resumed(), 0) << "0.05 s of a 0.1 s wait";
    run(1, 0.05);
    EXPECT_EQ(resumed(), 1) << "0.1 s of a 0.1 s wait";
}

TEST_F(Routines, TimeScaleZeroStandsWaitsStillButNotTheFrameHooks) {
    runtime.createObject("counter").addComponent<Probe>();
    makeWaiter(Waiter::Plan::seconds);
    run(1, 0.05);
    runtime.clock().setTimeScale(0);
    // Drops the first frame's entries, so the count below is exactly the 20 frames run at scale
    // zero.
    journal().clear();
    run(20, 0.05);
    EXPECT_EQ(resumed(), 0);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "counter:update"), 20);
    EXPECT_EQ(runtime.clock().deltaTime(), 0.0f);
    EXPECT_NEAR(runtime.clock().unscaledDeltaTime(), 0.05f, 1e-6);
    runtime.clock().setTimeScale(1);
    // Two frames of 0.05 make up the 0.1 seconds; the full second that passed at scale zero
    // counted for nothing.
    run(2, 0.05);
    EXPECT_EQ(resumed(), 1);
}

TEST_F(Routines, ConditionIsTestedEveryFrameUntilItHolds) {
    Waiter& waiter = makeWaiter(Waiter::Plan::untilFlag);
    run(3);
    EXPECT_EQ(resumed(), 0);
    waiter.flag = true;
    run(1);
    EXPECT_EQ(resumed(), 1);
}

TEST_F(Routines, DieWithTheirOwnerWhetherDestroyedOrSwitchedOff) {
    Waiter& destroyed = makeWaiter(Waiter::Plan::seconds);
    // A weak pointer, as the component is about to go; it expires only when the component and the
    // coroutine frame have both let go.
    const std::weak_ptr<int> destroyedFrame = destroyed.witness;
    Waiter& switchedOff = makeWaiter(Waiter::Plan::seconds);
    run(1, 0.05);
    runtime.destroy(destroyed.gameObject());
    switchedOff.gameObject().setActive(false);
    run(1, 0.05);
    // Switching the owner on again must not bring the stopped routine back, even over half a
    // second of frames.
    switchedOff.gameObject().setActive(true);
    run(10, 0.05);
    EXPECT_EQ(resumed(), 0);
    EXPECT_EQ(*switchedOff.witness, 0);
    EXPECT_EQ(switchedOff.witness.use_count(), 1) << "the stopped routine's frame still holds its locals";
    EXPECT_TRUE(destroyedFrame.expired());
    EXPECT_EQ(runtime.scheduler().count(), 0u);
}

TEST_F(Routines, AnOwnerEndedFromInsideItsOwnRoutineStopsItAtTheNextWait) {
    makeWaiter(Waiter::Plan::destroyOwnerInside);
    Waiter& switching = makeWaiter(Waiter::Plan::switchOffInside);
    run(3);
    EXPECT_EQ(resumed(), 0);
    EXPECT_EQ(runtime.find("waiter"), &switching.gameObject())
        << "the destroyed one is gone, the other stays";
    EXPECT_EQ(runtime.scheduler().count(), 0u);
}

TEST_F(Routines, AnErrorInARoutineIsLoggedAndTheGameGoesOn) {
    engine::LogCapture log;
    makeWaiter(Waiter::Plan::throws);
    run(2);
    EXPECT_TRUE(log.contains("designer data was wrong"));
    EXPECT_EQ(runtime.scheduler().count(), 0u);
}

TEST(Clock, AStalledFrameIsCutAndPhysicsTakesWholeSteps) {
    engine::Clock clock;
    clock.setFixedDeltaTime(0.002f);
    clock.beginFrame(5.0);
    // Five seconds are cut to a third of one. At 0.002 a step that is 166 whole steps, with about
    // 0.0013 seconds left over for the next frame.
    EXPECT_NEAR(clock.deltaTime(), 1.0 / 3.0, 1e-6);
    int steps = 0;
    while (clock.takePhysicsStep())
        ++steps;
    EXPECT_EQ(steps, 166);
    const auto stepsIn = [&clock](double seconds) {
        clock.beginFrame(seconds);
        int taken = 0;
        while (clock.takePhysicsStep())
            ++taken;
        return taken;
    };
    const int a = stepsIn(1.0 / 60);
    const int b = stepsIn(1.0 / 60);
    const int c = stepsIn(1.0 / 60);
    // Three frames bring 0.05 seconds, and with the 0.0013 left over that makes 25 whole steps.
    // Dropping the remainder each frame would give 8 + 8 + 8 = 24.
    EXPECT_EQ(a + b + c, 25);
    EXPECT_GE(std::min({a, b, c}), 8);
}

// A kept object's routine, waiting when the next scene loads, resumes once its wait ends: the wait ends
// before the load is asked for, in the frame of the load or frames after it.
TEST_F(Routines, OfAKeptObjectWaitAcrossASceneLoad) {
    runtime.components().add<Probe>();
    runtime.loadSceneNow("First");
    for (const Waiter::Plan plan : {Waiter::Plan::seconds, Waiter::Plan::untilFlag}) {
        for (const int framesAfterLoad : {-1, 0, 1, 5}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(plan) << ", " << framesAfterLoad);
            journal().clear();
            Waiter& kept = makeWaiter(plan);
            kept.gameObject().dontDestroyOnLoad();
            run(1, 0.05);
            // With -1 the flag is up before the load is asked for, with 0 between the request and
            // its frame, and with 1 or 5 only after that many further frames.
            kept.flag = framesAfterLoad < 0;
            runtime.loadScene(runtime.activeSceneName() == "First" ? "Second" : "First");
            kept.flag = kept.flag || framesAfterLoad == 0;
            run(1, 0.05);
            run(std::max(framesAfterLoad, 0), 0.05);
            kept.flag = true;
            run(3, 0.05);
            // Exactly one: the load neither lost the wait nor resumed the routine twice.
            EXPECT_EQ(resumed(), 1);
            // A kept object outlives scene loads, so it is removed here, and the frame after it
            // lets that take effect before the next case.
            runtime.destroy(kept.gameObject());
            run(1, 0.05);
        }
    }
}
