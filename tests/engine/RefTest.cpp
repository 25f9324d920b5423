/*
 * Checks that what points at an engine object stops working cleanly when the object goes. Handles
 * are tried against removal, reused slots, scene loads and the end of a whole runtime; listeners
 * and routines must end with the component that owns them. Since destroy() takes effect at the end
 * of a frame, the tests look both before and after run(). The registry tests at the end use no
 * runtime and cover entries that leave in any order or outlive their chain.
 */
#include "engine/Ref.h"

#include "RuntimeFixture.h"
#include "TestComponents.h"
#include "engine/Listeners.h"
#include "engine/Registration.h"

#include <memory>
#include <stdexcept>
#include <type_traits>

using engine::GameObject;
using engine::Ref;

class Handles : public RuntimeTest {
protected:
    Handles() {
        // Registered before a scene is loaded: the Fields test expects its hero to arrive with a
        // Probe that no test code adds.
        runtime.components().add<Probe>();
        journal().clear();
    }
};

TEST_F(Handles, ResolveUntilTheEndOfTheFrameTheirObjectIsDestroyedInThenNull) {
    GameObject& object = runtime.createObject("crate");
    Probe& probe = object.addComponent<Probe>();
    const Ref<GameObject> toObject{object};
    const Ref<Probe> toProbe{probe};
    // A handle to a derived component converts to one for its base and must go null along with it.
    const Ref<engine::Component> toBase{toProbe};
    EXPECT_EQ(toObject.get(), &object);
    EXPECT_EQ(toBase.get(), &probe);

    runtime.destroy(object);
    EXPECT_EQ(toObject.get(), &object) << "removal waits for the end of the frame";
    // After this frame the references object and probe dangle, so only the handles are used from
    // here on.
    run(1);
    EXPECT_EQ(toObject.get(), nullptr);
    EXPECT_EQ(toProbe.get(), nullptr);
    EXPECT_EQ(toBase.get(), nullptr);
    EXPECT_FALSE(toObject);
    EXPECT_THROW(toProbe->count = 1, std::logic_error) << "a dead handle fails loudly, never touches memory";
}

TEST_F(Handles, AnOldHandleNeverFindsTheObjectThatTakesItsSlot) {
    GameObject& first = runtime.createObject("first");
    const Ref<GameObject> old{first};
    // Copied by value, because first itself is gone after the next frame.
    const engine::ObjectId oldId = first.id();
    runtime.destroy(first);
    run(1);
    GameObject& second = runtime.createObject("second");
    // If the slot were not reused, the null result below would say nothing about telling two
    // occupants apart. The index matches and only the generation differs.
    ASSERT_EQ(second.id().index, oldId.index) << "the freed slot is used again";
    EXPECT_NE(second.id().generation, oldId.generation);
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_EQ(Ref<GameObject>{second}.get(), &second);
}

TEST_F(Handles, AcrossASceneLoadOnlyTheObjectsThatSurviveItResolve) {
    runtime.loadSceneNow("First");
    GameObject& kept = runtime.createObject("kept");
    // Marks this object alone to survive; the one found by name belongs to the scene and goes with
    // it.
    kept.dontDestroyOnLoad();
    const Ref<GameObject> toKept{kept};
    std::vector<Ref<GameObject>> toScene;
    for (const char* name : {"first"})
        if (GameObject* found = runtime.find(name))
            toScene.emplace_back(found);
    // Without this, an empty list would let the final loop pass without checking a handle.
    ASSERT_FALSE(toScene.empty());
    runtime.loadSceneNow("Second");
    EXPECT_EQ(toKept.get(), &kept);
    for (const Ref<GameObject>& gone : toScene)
        EXPECT_EQ(gone.get(), nullptr);
}

TEST_F(Handles, OutliveTheirRuntime) {
    // Outside the block, so the settings outlive the second runtime, which lives beside the
    // fixture's own.
    engine::SettingsStore otherSettings{testFolder()};
    Ref<GameObject> survivor;
    {
        engine::Runtime other{engine::Resources{LONGDRAW_TEST_FIXTURES}, otherSettings};
        survivor = other.createObject("short-lived");
        // Shows that the handle resolved while its runtime lived, so the null afterwards comes
        // from the runtime's end.
        ASSERT_TRUE(survivor);
    }
    EXPECT_EQ(survivor.get(), nullptr);
}

TEST_F(Handles, DesignerFieldsNamingObjectsGoNullWhenTheObjectGoes) {
    runtime.loadSceneNow("Fields");
    // The hero is not destroyed in this test, so the reference stays valid across the frame.
    const Probe& probe = *runtime.find("hero")->getComponent<Probe>();
    ASSERT_TRUE(probe.target);
    ASSERT_TRUE(probe.peer);
    runtime.destroy(*runtime.find("hidden"));
    runtime.destroy(*runtime.find("sidekick"));
    run(1);
    EXPECT_FALSE(probe.target);
    EXPECT_FALSE(probe.peer) << "the badge went with its parent";
    // A dead member counts as an empty name and passes; it must not be read through the arrow,
    // which throws on a dead handle. Only a live handle to the sidekick would fail.
    for (const Ref<GameObject>& member : probe.group)
        EXPECT_NE(member.get() ? member->name : "", "sidekick");
}

namespace {
// Counts its clicks through a listener that captures the counter itself.
class Listener : public engine::Component {
public:
    static constexpr std::string_view typeId = "Listener";
    std::string_view typeName() const override { return typeId; }
    int heard = 0;
};
} // namespace

TEST_F(Handles, AListenerGoesWithItsOwnerAndIsNeverCalledOnceItIsDoomed) {
    engine::Listeners clicked;
    GameObject& stays = runtime.createObject("stays");
    GameObject& goes = runtime.createObject("goes");
    Listener& steady = stays.addComponent<Listener>();
    Listener& leaving = goes.addComponent<Listener>();
    // The lambda holds a plain reference to the component, so a call after its removal would touch
    // freed memory. Naming the owner is what lets the connection end in time.
    clicked.connect(steady, [&steady] { ++steady.heard; });
    clicked.connect(leaving, [&leaving] { ++leaving.heard; });
    int unowned = 0;
    clicked.connectUnowned([&unowned] { ++unowned; });
    clicked.raise();
    EXPECT_EQ(leaving.heard, 1);

    runtime.destroy(goes);
    // The component still exists at this point, as removal waits for the end of the frame, but it
    // must already be skipped.
    clicked.raise();
    EXPECT_EQ(leaving.heard, 1) << "doomed this frame: already deaf";
    run(1);
    // The steady and the unowned listener remain. Both were called in all three raises, while the
    // leaving one heard just the first.
    EXPECT_EQ(clicked.size(), 2u);
    clicked.raise();
    EXPECT_EQ(steady.heard, 3);
    EXPECT_EQ(unowned, 3);
}

// A routine must be a member of a component: a lambda or a free function makes no Routine.
namespace {
struct NotAComponent {};
} // namespace
// For a member coroutine the compiler offers the object, then the arguments, to the promise's
// constructor. These two forms stand for a plain member and for a const member with one int
// parameter.
static_assert(std::is_constructible_v<engine::Routine::promise_type, Probe&>);
static_assert(std::is_constructible_v<engine::Routine::promise_type, const Probe&, int&>);
// With no default constructor to fall back on, a coroutine whose arguments do not fit fails to
// compile.
static_assert(!std::is_constructible_v<engine::Routine::promise_type>);
static_assert(!std::is_constructible_v<engine::Routine::promise_type, NotAComponent&>);

namespace {
class Walker : public engine::Component {
public:
    static constexpr std::string_view typeId = "Walker";
    std::string_view typeName() const override { return typeId; }
    // The loop never ends by itself, so an empty scheduler later on must come from the removal of
    // the object.
    engine::Routine walk() {
        for (;;) {
            ++steps;
            co_await engine::nextFrame();
        }
    }
    int steps = 0;
};
} // namespace

TEST_F(Handles, ARoutineStartsOnlyOnTheComponentWhoseMembersItRuns) {
    Walker& mine = runtime.createObject("mine").addComponent<Walker>();
    Walker& theirs = runtime.createObject("theirs").addComponent<Walker>();
    EXPECT_THROW(mine.startRoutine(theirs.walk()), std::logic_error);
    // Calling walk() only creates the routine; its body does not run before a successful start, so
    // steps is still 0.
    EXPECT_EQ(theirs.steps, 0) << "a refused routine never runs";
    theirs.startRoutine(theirs.walk());
    // The reference theirs dangles once the object is removed, so the handle is what gets checked
    // at the end.
    const Ref<Walker> walker{theirs};
    run(1);
    runtime.destroy(theirs.gameObject());
    run(3);
    EXPECT_FALSE(walker);
    EXPECT_EQ(runtime.scheduler().count(), 0u) << "it ended with its own object";
}

namespace {
struct Named {
    explicit Named(int id) : id(id) {}
    int id;
};
} // namespace

// Every order of going for three registrants of a "current" chain, and the chain going first.
TEST(Registrations, TheNewestAliveIsCurrentWhateverOrderTheyGoIn) {
    // These are all 3! = 6 orders.
    const std::vector<std::vector<int>> orders{{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                               {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(testing::PrintToString(order));
        engine::Registry<Named> chain;
        Named items[3]{Named{0}, Named{1}, Named{2}};
        // Held by pointer so that each registration can be ended on its own, in the order under
        // test.
        std::unique_ptr<engine::Registration<Named>> entries[3];
        for (int i = 0; i < 3; ++i)
            entries[i] = std::make_unique<engine::Registration<Named>>(chain, items[i]);
        std::vector<bool> alive(3, true);
        for (const int going : order) {
            entries[going].reset();
            alive[static_cast<std::size_t>(going)] = false;
            // Items registered in the order 0, 1, 2, so the highest index still alive is the
            // newest. For the order 2, 0, 1 the expected values are 1, then 1 again, then -1 for
            // an empty chain.
            int newest = -1;
            for (int i = 0; i < 3; ++i)
                if (alive[static_cast<std::size_t>(i)])
                    newest = i;
            EXPECT_EQ(chain.newest() ? chain.newest()->id : -1, newest);
        }
        EXPECT_TRUE(chain.empty());
    }
    // On the heap, so that the chain can be destroyed while the entry declared after it is still
    // alive.
    auto chain = std::make_unique<engine::Registry<Named>>();
    Named outliving{7};
    engine::Registration<Named> entry{*chain, outliving};
    chain.reset(); // the entry's end must not touch the freed chain (the sanitizer run checks)
}
