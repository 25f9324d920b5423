#include "RuntimeFixture.h"
#include "TestComponents.h"
#include "engine/FieldDump.h"
#include "engine/LoadError.h"
#include "engine/Prefab.h"

#include <fstream>

using engine::GameObject;
using nlohmann::json;

class SceneLoading : public RuntimeTest {
protected:
    SceneLoading() {
        runtime.components().add<Probe>();
        journal().clear();
    }

    // A runtime on a copy of the fixture assets, for tests that write scene files of their own.
    std::unique_ptr<engine::Runtime> runtimeOnCopy(const std::filesystem::path& assets) {
        std::filesystem::copy(LONGDRAW_TEST_FIXTURES, assets, std::filesystem::copy_options::recursive);
        auto copy = std::make_unique<engine::Runtime>(engine::Resources{assets}, settings);
        copy->components().add<Probe>();
        return copy;
    }
};

TEST_F(SceneLoading, FillsDesignerFieldsAndResolvesReferencesByName) {
    runtime.loadSceneNow("Fields");
    const GameObject* hero = runtime.find("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->tag, "Player");
    EXPECT_EQ(hero->layer, 2);
    const Probe& probe = *hero->getComponent<Probe>();
    EXPECT_EQ(probe.count, 7);
    EXPECT_FLOAT_EQ(probe.speed, 2.5f);
    EXPECT_EQ(probe.label, "ready");
    EXPECT_EQ(probe.offset, (engine::Vec3{1, 2, 3}));
    EXPECT_NEAR(probe.tint.r, 1.0f, 1e-6);
    EXPECT_NEAR(probe.tint.g, 0x80 / 255.0f, 1e-6);
    EXPECT_EQ(probe.mode, Probe::Mode::wild);
    // Named further down the file, and switched off: still found.
    ASSERT_NE(probe.target, nullptr);
    EXPECT_EQ(probe.target->name, "hidden");
    EXPECT_EQ(probe.peer, runtime.find("sidekick/badge")->getComponent<Probe>());
    ASSERT_NE(probe.spawn, nullptr);
    EXPECT_EQ(probe.spawn->name, "Crate");
    ASSERT_EQ(probe.group.size(), 2u);
    EXPECT_EQ(probe.group[1]->name, "sidekick");
    // Unset fields keep the component's own defaults.
    const Probe& plain = *runtime.find("sidekick")->getComponent<Probe>();
    EXPECT_EQ(plain.count, 3);
    EXPECT_EQ(plain.label, "none");
    // Awake ran only for objects that are switched on.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "hidden:awake"), 0);

    const json dump = engine::dumpFields(const_cast<Probe&>(probe));
    EXPECT_EQ(dump["target"], "hidden");
    EXPECT_EQ(dump["mode"], "wild");
    EXPECT_EQ(dump["count"], 7);
}

TEST_F(SceneLoading, AScenePlacesATemplateInstance) {
    runtime.loadSceneNow("Fields");
    const GameObject* crate = runtime.find("stack");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->transform().position(), (engine::Vec3{4, 0, 0}));
    EXPECT_NE(crate->transform().find("lid"), nullptr);
}

TEST_F(SceneLoading, BadDataIsAnErrorNamingFileObjectAndField) {
    struct Case {
        const char* what;
        json scene;
        std::vector<std::string> named;
    } cases[] = {
        {"unknown component",
         {{"objects", {{{"name", "a"}, {"components", {{{"type", "Nope"}}}}}}}},
         {"\"a\"", "unknown component \"Nope\""}},
        {"unknown field",
         {{"objects", {{{"name", "a"}, {"components", {{{"type", "Probe"}, {"cuont", 1}}}}}}}},
         {"\"a\"", "\"cuont\"", "no such field on Probe"}},
        {"wrong type",
         {{"objects", {{{"name", "a"}, {"components", {{{"type", "Probe"}, {"count", "many"}}}}}}}},
         {"\"a\"", "\"count\"", "whole number"}},
        {"unknown enum value",
         {{"objects", {{{"name", "a"}, {"components", {{{"type", "Probe"}, {"mode", "sleepy"}}}}}}}},
         {"\"a\"", "\"mode\"", "sleepy", "calm, wild"}},
        {"unknown object",
         {{"objects", {{{"name", "a"}, {"components", {{{"type", "Probe"}, {"target", "ghost"}}}}}}}},
         {"\"a\"", "\"target\"", "no object named \"ghost\""}},
        {"object without the component",
         {{"objects",
           {{{"name", "a"}, {"components", {{{"type", "Probe"}, {"peer", "b"}}}}}, {{"name", "b"}}}}},
         {"\"a\"", "\"peer\"", "has no Probe"}},
        {"unknown template",
         {{"objects", {{{"name", "a"}, {"components", {{{"type", "Probe"}, {"spawn", "Ghost"}}}}}}}},
         {"\"a\"", "\"spawn\"", "no template named \"Ghost\""}},
        {"no texture library",
         {{"objects", {{{"name", "a"}, {"components", {{{"type", "Probe"}, {"group", {"a", 5}}}}}}}}},
         {"\"a\"", "\"group\"", "expected a name"}},
        {"unknown object entry",
         {{"objects", {{{"name", "a"}, {"colour", "red"}}}}},
         {"\"colour\"", "\"a\""}},
        {"not a scene", json::array(), {"\"objects\""}},
        {"a layer past 31 that an int would wrap to 0",
         {{"objects", {{{"name", "a"}, {"layer", 4294967296LL}}}}},
         {"\"a\"", "\"layer\"", "0 to 31"}},
        {"a whole number too large for its field",
         {{"objects", {{{"name", "a"}, {"components", {{{"type", "Probe"}, {"count", 3000000000LL}}}}}}}},
         {"\"a\"", "\"count\"", "2147483647"}},
        {"a name that is no text",
         {{"objects", {{{"name", "a"}}, {{"name", 5}}}}},
         {"\"name\"", "expected a text"}},
    };
    const auto assets = testFolder() / "assets";
    const auto own = runtimeOnCopy(assets);
    engine::Runtime& runtime = *own;
    const auto folder = assets / "scenes";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream{folder / "Broken.json"} << c.scene.dump();
        runtime.createObject("survivor");
        try {
            runtime.loadSceneNow("Broken");
            ADD_FAILURE() << "loaded";
        } catch (const engine::LoadError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("Broken.json"), std::string::npos) << message;
            for (const std::string& part : c.named)
                EXPECT_NE(message.find(part), std::string::npos) << message;
        }
        EXPECT_EQ(runtime.find("a"), nullptr) << "a half-built scene is taken down";
    }
}

TEST_F(SceneLoading, AFileThatIsNotJsonLeavesTheOldSceneStanding) {
    const auto assets = testFolder() / "assets";
    const auto own = runtimeOnCopy(assets);
    engine::Runtime& runtime = *own;
    runtime.loadSceneNow("First");
    std::ofstream{assets / "scenes" / "Torn.json"} << "{ \"objects\": [ { \"name\": ";
    EXPECT_THROW(runtime.loadSceneNow("Torn"), engine::LoadError);
    EXPECT_NE(runtime.find("first"), nullptr);
    EXPECT_EQ(runtime.activeSceneName(), "First");
    EXPECT_THROW(runtime.loadSceneNow("Missing"), engine::LoadError);
}

TEST_F(SceneLoading, TheBuildListLoadsByIndex) {
    EXPECT_EQ(runtime.buildScenes(), (std::vector<std::string>{"First", "Second"}));
    runtime.loadScene(1);
    run(1);
    EXPECT_EQ(runtime.activeSceneName(), "Second");
}
