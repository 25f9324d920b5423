/*
 * Exercises the Singleton template on a live runtime: when Instance() makes an object, when it
 * looks for one, and what a scene load or a new runtime does to the result. One template yields
 * three services that differ just in their attribute, and their creation hooks add to one shared
 * counter. The fixture clears that counter and starts the runtime; the tests then compare
 * addresses, object names and the count.
 */
#include "game/services/Singleton.h"

#include "ServicesFixture.h"
#include "game/services/Utils.h"

namespace {

// Counts the creation hooks of every kind of singleton below.
int awakes = 0;

// Each pair of flags is a class of its own, yet they share one typeId, which also names the object
// made for them, so find("Probe") works for whichever is in use.
template <bool AutoCreate, bool DontDestroy> class Probe : public Singleton<Probe<AutoCreate, DontDestroy>> {
public:
    static constexpr std::string_view typeId = "Probe";
    static constexpr MonoSingletonAttribute monoSingleton{.IsAutoCreate = AutoCreate,
                                                          .IsDontDestroy = DontDestroy};
    std::string_view typeName() const override { return typeId; }
    void awake() override { ++awakes; }
};
using SurvivingService = Probe<true, true>;
using SceneService = Probe<true, false>;
using FoundService = Probe<false, false>;

class Unmarked : public Singleton<Unmarked> {
public:
    static constexpr std::string_view typeId = "Unmarked";
    std::string_view typeName() const override { return typeId; }
};

class SingletonTest : public ServicesTest {
protected:
    SingletonTest() {
        // The counter is global, so without this it would carry over between tests in one process.
        awakes = 0;
        start();
    }
};

} // namespace

TEST_F(SingletonTest, ASurvivingServiceIsMadeOnceAndOutlivesEverySceneLoad) {
    SurvivingService& first = SurvivingService::Instance();
    EXPECT_EQ(awakes, 1) << "the creation hook runs inside the first Instance call";
    EXPECT_EQ(&SurvivingService::Instance(), &first);
    EXPECT_EQ(first.gameObject().name, "Probe");
    // First is loaded twice running, so reloading the current scene is covered too.
    for (const char* scene : {"Second", "First", "First"})
        loadScene(scene);
    EXPECT_EQ(&SurvivingService::Instance(), &first);
    EXPECT_EQ(awakes, 1);
    EXPECT_EQ(runtime->find("Probe"), &first.gameObject());
}

TEST_F(SingletonTest, AServiceThatGoesWithItsSceneIsMadeAnewInTheNext) {
    SceneService* first = &SceneService::Instance();
    EXPECT_EQ(&SceneService::Instance(), first);
    loadScene("Second");
    EXPECT_EQ(runtime->find("Probe"), nullptr);
    SceneService& second = SceneService::Instance();
    // The count proves a new service where the address could not: freed memory may be handed out
    // again.
    EXPECT_EQ(awakes, 2) << "the fresh one starts again from its creation hook";
    EXPECT_NE(runtime->find("Probe"), nullptr);
    EXPECT_EQ(&second.gameObject(), runtime->find("Probe"));
}

TEST_F(SingletonTest, AClassWithoutTheAttributeIsMadeButNotKept) {
    Unmarked& made = Unmarked::Instance();
    EXPECT_EQ(made.gameObject().name, "Unmarked");
    EXPECT_FALSE(made.gameObject().survivesSceneLoad());
    EXPECT_TRUE(kestrel::Utils::Instance().gameObject().survivesSceneLoad());
}

TEST_F(SingletonTest, WithoutAutoCreationTheServiceIsLookedForAndMustBeThere) {
    EXPECT_THROW(FoundService::Instance(), std::logic_error);
    engine::GameObject& placed = runtime->createObject("Placed");
    FoundService& service = placed.addComponent<FoundService>();
    EXPECT_EQ(&FoundService::Instance(), &service);
    EXPECT_EQ(runtime->objectCount(), 1u) << "nothing new is made";
}

TEST_F(SingletonTest, AServiceAlreadyInTheSceneIsNotTheOneHandedOut) {
    engine::GameObject& placed = runtime->createObject("Placed");
    SurvivingService& inScene = placed.addComponent<SurvivingService>();
    EXPECT_NE(&SurvivingService::Instance(), &inScene);
    // One hook ran for the placed component and one for the service Instance() made.
    EXPECT_EQ(awakes, 2);
}

TEST_F(SingletonTest, ANewRuntimeGetsItsOwnService) {
    SurvivingService::Instance();
    // Assignment alone would build the new runtime while the old one still lived.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>(engine::Resources{folder / "assets"}, *settings);
    runtime->loadSceneNow("First");
    SurvivingService& second = SurvivingService::Instance();
    EXPECT_EQ(awakes, 2);
    EXPECT_EQ(&second.gameObject().runtime(), runtime.get());
}
