/*
 * Pins down the order in which a frame calls hooks, resumes routines, removes objects, swaps
 * scenes and draws. Probe components write "object:hook" lines to a shared journal, and most tests
 * run a set number of frames and compare the journal with an exact sequence. Because the order is
 * the contract, a new hook call or a moved phase shows up as a changed list. Transform poses and
 * the list of drawers are checked directly, without the journal.
 */
#include "RuntimeFixture.h"
#include "TestComponents.h"
#include "engine/LoadError.h"
#include "engine/Prefab.h"

#include <functional>

using engine::GameObject;
using engine::Routine;
using engine::Transform;
using engine::Vec3;
using testing::ElementsAre;

namespace {

// Walks the routine phases of the frame once, noting each.
class PhaseWalker : public Probe {
public:
    static constexpr std::string_view typeId = "PhaseWalker";
    std::string_view typeName() const override { return typeId; }
    void start() override {
        note("start");
        startRoutine(walk());
    }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }

private:
    // Runs up to its first co_await inside startRoutine, so "routine begins" comes before the
    // physics step of the same frame. Each wait then resumes in a different phase.
    Routine walk() {
        note("routine begins");
        co_await engine::nextPhysicsStep();
        note("after physics step");
        co_await engine::nextFrame();
        note("next frame");
        co_await engine::endOfFrame();
        note("end of frame");
    }
};

// Creates a child object from inside its first update.
class Spawner : public Probe {
public:
    static constexpr std::string_view typeId = "Spawner";
    std::string_view typeName() const override { return typeId; }
    void update() override {
        // Spawns in the first update alone. Later updates return without a note, which is why no
        // spawner line for update appears in the second frame's journal.
        if (spawned)
            return;
        spawned = true;
        note("spawning");
        // The notes on either side show whether the child wakes inside this call or at some later
        // point.
        gameObject().runtime().createObject("child").addComponent<Probe>();
        note("spawned");
    }
    bool spawned = false;
};

// Destroys an object in its update and looks for it in the late hook.
class Remover : public Probe {
public:
    static constexpr std::string_view typeId = "Remover";
    std::string_view typeName() const override { return typeId; }
    void update() override {
        // After the removal find returns null, so later frames do nothing here.
        if (GameObject* victim = gameObject().runtime().find("victim"))
            gameObject().runtime().destroy(*victim);
    }
    void lateUpdate() override {
        // Runs in the same frame as the destroy call, so it tells a removal put off to the frame's
        // end from one done at once.
        note(gameObject().runtime().find("victim") ? "victim still there" : "victim gone");
    }
};

} // namespace

class FrameOrder : public RuntimeTest {
protected:
    // The journal outlives a single test, so lines left by an earlier one would spoil the exact
    // comparisons.
    FrameOrder() { journal().clear(); }
};

TEST_F(FrameOrder, HooksAndRoutinesRunInTheirPhases) {
    GameObject& object = runtime.createObject("walker");
    object.addComponent<PhaseWalker>();
    run(2);
    // The first frame ends with the first lateUpdate. In the second, the routine waiting for the
    // next frame resumes after update but before lateUpdate, and the end-of-frame wait resumes
    // after both.
    EXPECT_THAT(journal(), ElementsAre("walker:awake", "walker:onEnable", "walker:start",
                                       "walker:routine begins", "walker:after physics step", "walker:update",
                                       "walker:lateUpdate", "walker:update", "walker:next frame",
                                       "walker:lateUpdate", "walker:end of frame"));
}

TEST_F(FrameOrder, ObjectsCreatedMidFrameWakeAtOnceAndStartNextFrame) {
    runtime.createObject("spawner").addComponent<Spawner>();
    run(1);
    // The child wakes and enables in the middle of its maker's update, yet has no start, update or
    // lateUpdate in this frame.
    EXPECT_THAT(journal(),
                ElementsAre("spawner:awake", "spawner:onEnable", "spawner:start", "spawner:spawning",
                            "child:awake", "child:onEnable", "spawner:spawned", "spawner:lateUpdate"));
    journal().clear();
    run(1);
    EXPECT_THAT(journal(),
                ElementsAre("child:start", "child:update", "spawner:lateUpdate", "child:lateUpdate"));
}

TEST_F(FrameOrder, RemovalTakesEffectAtTheEndOfTheFrame) {
    runtime.createObject("victim").addComponent<Probe>();
    runtime.createObject("remover").addComponent<Remover>();
    run(1);
    EXPECT_EQ(runtime.find("victim"), nullptr);
    // IsSupersetOf ignores order, so the two positions are looked up and compared separately
    // below.
    EXPECT_THAT(journal(), testing::IsSupersetOf(
                               {"remover:victim still there", "victim:onDisable", "victim:onDestroy"}));
    const auto seen = std::find(journal().begin(), journal().end(), "remover:victim still there");
    const auto gone = std::find(journal().begin(), journal().end(), "victim:onDestroy");
    EXPECT_LT(seen, gone);
}

TEST_F(FrameOrder, DelayedRemovalWaitsForScaledTime) {
    GameObject& doomed = runtime.createObject("doomed");
    // The delay counts game time: 0.05 s passes in the first frame, nothing in the five frames at
    // scale 0 although they last 0.25 s, and the last 0.05 s completes the 0.1 s.
    runtime.destroy(doomed, 0.1f);
    run(1, 0.05);
    EXPECT_NE(runtime.find("doomed"), nullptr) << "0.05 s must not remove a 0.1 s delay";
    runtime.clock().setTimeScale(0);
    run(5, 0.05);
    EXPECT_NE(runtime.find("doomed"), nullptr) << "paused time must hold the delay";
    runtime.clock().setTimeScale(1);
    run(1, 0.05);
    EXPECT_EQ(runtime.find("doomed"), nullptr);
}

TEST_F(FrameOrder, SwitchingOffAndOnCallsTheHooksOfTheWholeSubtree) {
    GameObject& parent = runtime.createObject("parent");
    GameObject& child = runtime.createObject("child");
    child.transform().setParent(&parent.transform());
    child.addComponent<Probe>();
    run(1);
    journal().clear();
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    run(1);
    parent.setActive(true);
    run(1);
    // The frame run while the parent was off adds nothing. There is no second awake or start
    // either, as each runs once in a component's life.
    EXPECT_THAT(journal(),
                ElementsAre("child:onDisable", "child:onEnable", "child:update", "child:lateUpdate"));
}

namespace {
// Switches its own object off while it wakes, as a figure that the mode does not need.
class SelfHider : public Probe {
public:
    static constexpr std::string_view typeId = "SelfHider";
    std::string_view typeName() const override { return typeId; }
    void awake() override {
        note("awake");
        // Switches the object off in the middle of its own wake-up, while other components on it
        // may still be waiting to wake.
        gameObject().setActive(false);
    }
};
} // namespace

TEST_F(FrameOrder, AnObjectSwitchedOffWhileWakingWakesTheRestOnlyWhenSwitchedOn) {
    runtime.components().add<SelfHider>();
    runtime.components().add<Probe>();
    runtime.loadSceneNow("Hiding");
    run(2);
    // The single line is the hider's. The other component has not woken, and neither has been
    // enabled or updated in two frames.
    EXPECT_THAT(journal(), ElementsAre("enemy:awake"));
    runtime.find("enemy")->setActive(true);
    run(1);
    // Switched on, the rest wake (the hider woke already), then every component enables.
    EXPECT_THAT(journal(), ElementsAre("enemy:awake", "enemy:awake", "enemy:onEnable", "enemy:onEnable",
                                       "enemy:start", "enemy:start", "enemy:update", "enemy:update",
                                       "enemy:lateUpdate", "enemy:lateUpdate"));
}

TEST_F(FrameOrder, AnObjectSwitchedOffWhileWakingFromSetActiveEnablesNothing) {
    runtime.components().add<SelfHider>();
    runtime.components().add<Probe>();
    runtime.loadSceneNow("Dormant");
    // The hider calls setActive(false) while this setActive(true) is still at work. The inner call
    // has to win, or the outer one would go on to enable components of an object that is off.
    runtime.find("enemy")->setActive(true);
    run(2);
    EXPECT_THAT(journal(), ElementsAre("enemy:awake"));
    EXPECT_FALSE(runtime.find("enemy")->activeSelf());
}

namespace {
// Leaves an heir behind when it goes, as a figure that drops its weapon.
class Bequeather : public Probe {
public:
    static constexpr std::string_view typeId = "Bequeather";
    std::string_view typeName() const override { return typeId; }
    void onDestroy() override {
        note("onDestroy");
        // Makes a new object while its own is being destroyed. During a shutdown this happens
        // after the teardown has begun, so the teardown must also pick up objects that appear on
        // the way.
        gameObject().runtime().createObject("heir").addComponent<Probe>();
    }
};
} // namespace

TEST_F(FrameOrder, ObjectsMadeWhileTheRunShutsDownLiveTheirWholeLife) {
    {
        // The inner block ends this runtime's life before the journal is read. No frame is run, so
        // neither object has a start or an update.
        engine::Runtime closing{engine::Resources{LONGDRAW_TEST_FIXTURES}, settings};
        closing.createObject("parent").addComponent<Bequeather>();
    }
    EXPECT_THAT(journal(),
                ElementsAre("parent:awake", "parent:onEnable", "parent:onDisable", "parent:onDestroy",
                            "heir:awake", "heir:onEnable", "heir:onDisable", "heir:onDestroy"));
    // A second runtime existed for a while, and once it is gone the fixture's must be the current
    // one again.
    EXPECT_EQ(&engine::Runtime::current(), &runtime);
}

TEST_F(FrameOrder, AFailedInstantiateLeavesNothingBehind) {
    runtime.components().add<Probe>();
    // The failure comes from inside the template, so whatever was already built has to be taken
    // back. The empty journal shows that no hook ran on the unfinished copy, not even awake.
    EXPECT_THROW(runtime.instantiate(runtime.prefab("Broken")), engine::LoadError);
    EXPECT_EQ(runtime.objectCount(), 0u);
    EXPECT_EQ(runtime.find("lid"), nullptr);
    run(1);
    EXPECT_THAT(journal(), testing::IsEmpty());
}

TEST_F(FrameOrder, SceneLoadHappensAtTheEndOfTheFrameAndResetsTheClock) {
    runtime.components().add<Probe>();
    runtime.loadSceneNow("First");
    GameObject& keeper = runtime.createObject("keeper");
    keeper.dontDestroyOnLoad();
    // 30 frames of 1/60 s make the 0.5 s checked next, so the later 0 can only come from the scene
    // load resetting the clock.
    run(30);
    EXPECT_NEAR(runtime.clock().timeSinceLevelLoad(), 0.5f, 1e-4);
    journal().clear();

    // Called between frames, this only asks for the load: the old scene still gets a whole frame
    // before it goes. The keeper survives because of dontDestroyOnLoad and, having no Probe,
    // leaves no lines.
    runtime.loadScene("Second");
    run(1);
    EXPECT_EQ(runtime.activeSceneName(), "Second");
    EXPECT_EQ(runtime.clock().timeSinceLevelLoad(), 0.0f);
    EXPECT_EQ(runtime.find("first"), nullptr);
    EXPECT_NE(runtime.find("second"), nullptr);
    EXPECT_NE(runtime.find("keeper"), nullptr);
    // The old scene's frame finished before it went; the new scene woke all at once.
    EXPECT_THAT(journal(), ElementsAre("first:update", "first:lateUpdate", "first:onDisable",
                                       "first:onDestroy", "second:awake", "second:onEnable"));
    journal().clear();
    run(1);
    EXPECT_THAT(journal(), ElementsAre("second:start", "second:update", "second:lateUpdate"));
}

TEST_F(FrameOrder, InstantiateCopiesATemplateAtAPoseAndWakesItInsideTheCallAwakesFirst) {
    runtime.components().add<Probe>();
    const engine::Prefab& prefab = runtime.prefab("Crate");
    GameObject& first = runtime.instantiate(prefab, {3, 4, 0}, engine::eulerToQuat({0, 0, 90}));
    // The whole copy wakes before any part of it is enabled, so an onEnable may rely on the other
    // parts having woken.
    EXPECT_THAT(journal(), ElementsAre("Crate:awake", "lid:awake", "Crate:onEnable", "lid:onEnable"));
    GameObject& second = runtime.instantiate(prefab, {-3, 0, 0}, engine::Quat{1, 0, 0, 0});
    EXPECT_NE(&first, &second);
    EXPECT_NEAR(first.transform().position().y, 4.0f, 1e-5);
    // The lid sits 1 unit above its crate, turned with it.
    const engine::Vec3 lid = first.transform().find("lid")->position();
    // A quarter turn about z takes the lid's offset (0, 1) to (-1, 0), and added to the crate's
    // (3, 4) that gives (2, 4).
    EXPECT_NEAR(lid.x, 2.0f, 1e-5);
    EXPECT_NEAR(lid.y, 4.0f, 1e-5);
    // A reference inside a template points into the same copy.
    EXPECT_EQ(second.getComponent<Probe>()->target, &second.transform().find("lid")->gameObject());
}

namespace {
// Has no update or lateUpdate of its own, as most of a scene's objects (ground tiles, labels).
class Idle : public engine::Component {
public:
    // Derives from Component and not from Probe, so it writes no journal lines.
    static constexpr std::string_view typeId = "Idle";
    std::string_view typeName() const override { return typeId; }
};

// Picks the object names out of the update lines, in order: "a:update" gives "a". The colon in the
// suffix matters, as it shows that the whole hook name is matched.
std::vector<std::string> updatesOf(const std::vector<std::string>& lines) {
    std::vector<std::string> updates;
    for (const std::string& line : lines)
        if (line.ends_with(":update"))
            updates.push_back(line.substr(0, line.find(':')));
    return updates;
}
} // namespace

TEST_F(FrameOrder, UpdatesFollowCreationOrderAsComponentsComeAndGo) {
    GameObject& hidden = runtime.createObject("hidden");
    hidden.setActive(false);
    Probe* probes[3] = {};
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        // Twenty idle objects before each probe keep the probes far apart in creation order, so
        // the order must hold across many components that have no update.
        for (int idle = 0; idle < 20; ++idle)
            runtime.createObject("tile").addComponent<Idle>();
        probes[i] = &runtime.createObject(names[i]).addComponent<Probe>();
    }
    Transform& c = probes[2]->transform();
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> updated;
    };
    // The steps build on each other, each starting from the state the last one left. Switching
    // off, on or under another parent must not move a component to the back, so b returns between
    // a and c. An object marked for removal gets no update even in the frame that removes it, and
    // probes[1] is not touched after that.
    const Step steps[] = {
        {"all on", [] {}, {"a", "b", "c"}},
        {"b switched off", [&] { probes[1]->setEnabled(false); }, {"a", "c"}},
        {"b on again keeps its place", [&] { probes[1]->setEnabled(true); }, {"a", "b", "c"}},
        {"a's object off", [&] { probes[0]->gameObject().setActive(false); }, {"b", "c"}},
        {"a's object on again", [&] { probes[0]->gameObject().setActive(true); }, {"a", "b", "c"}},
        {"c under a switched-off parent", [&] { c.setParent(&hidden.transform()); }, {"a", "b"}},
        {"c at the root again", [&] { c.setParent(nullptr); }, {"a", "b", "c"}},
        {"b's object being removed", [&] { runtime.destroy(probes[1]->gameObject()); }, {"a", "c"}},
        {"b gone", [] {}, {"a", "c"}},
    };
    for (const Step& step : steps) {
        step.act();
        // Cleared after the act, so only the frame's own lines are compared.
        journal().clear();
        run(1);
        EXPECT_EQ(updatesOf(journal()), step.updated) << step.what;
    }
}

TEST_F(FrameOrder, ReparentingSwitchesComponentsOffAndOnAsSetActiveDoes) {
    GameObject& hidden = runtime.createObject("hidden");
    hidden.setActive(false);
    GameObject& moved = runtime.createObject("moved");
    moved.addComponent<Probe>();
    run(1);
    journal().clear();
    moved.transform().setParent(&hidden.transform());
    EXPECT_FALSE(moved.activeInHierarchy());
    moved.transform().setParent(nullptr);
    EXPECT_TRUE(moved.activeInHierarchy());
    // No frame runs between the two moves, so both hooks must have fired inside the setParent
    // calls.
    EXPECT_THAT(journal(), ElementsAre("moved:onDisable", "moved:onEnable"));
}

TEST(Transform, WorldPosesFollowEveryMoveOfAnAncestor) {
    engine::SettingsStore settings{testFolder()};
    engine::Runtime runtime{engine::Resources{LONGDRAW_TEST_FIXTURES}, settings};
    Transform& top = runtime.createObject("top").transform();
    Transform& middle = runtime.createObject("middle").transform();
    Transform& bottom = runtime.createObject("bottom").transform();
    middle.setParent(&top);
    bottom.setParent(&middle);
    middle.setLocalPosition({1, 0, 0});
    bottom.setLocalPosition({0, 1, 0});
    EXPECT_EQ(bottom.position(), (Vec3{1, 1, 0}));
    // The bottom's own offset from the top is (1, 1), so moving the top to x 10 gives (11, 1).
    // Reading the position before each move makes a stale remembered pose show up here.
    top.setPosition({10, 0, 0});
    EXPECT_EQ(bottom.position(), (Vec3{11, 1, 0})) << "a move two levels up";
    // Turned by 90 degrees, the middle's (1, 0) becomes (0, 1) and the bottom's (0, 1) becomes
    // (-1, 0). Added to (10, 0) this gives (9, 1).
    top.setEulerAngles({0, 0, 90});
    EXPECT_NEAR(bottom.position().x, 9, 1e-5f) << "a turn two levels up";
    EXPECT_NEAR(bottom.position().y, 1, 1e-5f);
    EXPECT_NEAR(bottom.eulerAngles().z, 90, 1e-3f);
    // Leaving a parent keeps the world pose by default, so the bottom's local position is now (9,
    // 1).
    bottom.setParent(nullptr);
    top.setPosition({0, 0, 0});
    EXPECT_NEAR(bottom.position().x, 9, 1e-5f) << "no longer below the moved one";
    // Its local (9, 1) under a parent at (0, 1) turned by 90 degrees.
    bottom.setParent(&middle, false);
    // Passing false kept the local position instead: (9, 1) turned by 90 degrees is (-1, 9), and
    // the parent's (0, 1) makes it (-1, 10).
    EXPECT_NEAR(bottom.position().x, -1, 1e-4f) << "placed under a parent again";
    EXPECT_NEAR(bottom.position().y, 10, 1e-4f);
}

namespace {

// A drawer that notes its turn and then does what its test asks, which may be to destroy itself.
class ActingDrawer : public engine::FrameDrawer {
public:
    // Constructing a drawer with the runtime is all it takes to have it drawn, and destroying it
    // takes it out again.
    ActingDrawer(engine::Runtime& runtime, std::vector<int>& drawn, int id)
        : FrameDrawer(runtime), drawn(drawn), id(id) {}
    void draw() override {
        // Noted before the act, so a drawer that destroys itself still counts as drawn in that
        // frame.
        drawn.push_back(id);
        // Taken out first: the act may free this drawer, its own act with it.
        if (const std::function<void()> act = std::exchange(acting, nullptr))
            act();
    }
    std::function<void()> acting;

private:
    // Refers to the test's list, which is declared before the drawers there and so outlives them.
    std::vector<int>& drawn;
    int id;
};

struct LeavingCase {
    const char* name;
    int actor;
    // Ids to destroy, in this order, during the actor's turn in the first frame.
    std::vector<int> removed;
    bool addsOne;
    std::vector<int> firstFrame;
    std::vector<int> secondFrame;
};

} // namespace

// Drawers 0 to 3; in the first frame's drawing the actor removes some of them (itself among them, maybe)
// or makes drawer 4. The sanitizer run catches a walk that calls a freed one.
TEST_F(FrameOrder, ADrawerMayLeaveOrJoinWhileTheFrameIsDrawn) {
    // A drawer removed before its turn is skipped: with 1 removing 2, the frame draws 0, 1, 3. One
    // removed after its turn has already been noted, so it is missing only from the second frame.
    // A drawer made during the walk waits for the next frame.
    const LeavingCase cases[] = {
        {"a later one", 1, {2}, false, {0, 1, 3}, {0, 1, 3}},
        {"an earlier one", 2, {0}, false, {0, 1, 2, 3}, {1, 2, 3}},
        {"itself", 1, {1}, false, {0, 1, 2, 3}, {0, 2, 3}},
        {"itself and a later one", 1, {3, 1}, false, {0, 1, 2}, {0, 2}},
        {"every one", 0, {0, 1, 2, 3}, false, {0}, {}},
        {"none, making one", 1, {}, true, {0, 1, 2, 3}, {0, 1, 2, 3, 4}},
    };
    for (const LeavingCase& leaving : cases) {
        SCOPED_TRACE(leaving.name);
        std::vector<int> drawn;
        std::vector<std::unique_ptr<ActingDrawer>> drawers;
        for (int id = 0; id < 4; ++id)
            drawers.push_back(std::make_unique<ActingDrawer>(runtime, drawn, id));
        // The references it captures stay valid because it runs inside run(1) below, within the
        // same pass of the loop. It acts once, so the second frame shows the settled list. Adding
        // to the vector may move the pointers in it, but the drawers themselves stay where they
        // are.
        drawers[static_cast<std::size_t>(leaving.actor)]->acting = [&] {
            for (const int id : leaving.removed)
                drawers[static_cast<std::size_t>(id)].reset();
            if (leaving.addsOne)
                drawers.push_back(std::make_unique<ActingDrawer>(runtime, drawn, 4));
        };
        run(1);
        EXPECT_EQ(drawn, leaving.firstFrame);
        drawn.clear();
        run(1);
        EXPECT_EQ(drawn, leaving.secondFrame);
    }
}
