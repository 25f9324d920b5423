/*
 * Checks how scene files and templates become objects, and what happens when they are bad. Good
 * scenes are read from the shared fixture assets; tests that write files work on a copy in their
 * own test folder. loadSceneNow() reports a bad file by throwing a LoadError whose text names
 * file, object and field, while loadScene() waits for the next frame and turns the same error into
 * a log line. A file that cannot be parsed leaves the old scene untouched.
 */
#include "RuntimeFixture.h"
#include "TestComponents.h"
#include "engine/FieldDump.h"
#include "engine/LoadError.h"
#include "engine/Log.h"
#include "engine/Prefab.h"

#include <fstream>
#include <functional>
#include <sys/stat.h>

using engine::GameObject;
using nlohmann::json;

class SceneLoading : public RuntimeTest {
protected:
    SceneLoading() {
        // Components are registered per runtime, and a scene that names an unregistered type does
        // not load. The journal is shared by the tests, so it is emptied here.
        runtime.components().add<Probe>();
        journal().clear();
    }

    // A runtime on a copy of the fixture assets, for tests that write scene files of their own.
    std::unique_ptr<engine::Runtime> runtimeOnCopy(const std::filesystem::path& assets) {
        std::filesystem::copy(LONGDRAW_TEST_FIXTURES, assets, std::filesystem::copy_options::recursive);
        // Shares the fixture's settings store. Being newer than the fixture's runtime, it is also
        // the one that static engine calls reach while it lives.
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

    // The dump turns references and enum values back into the names a scene file would use. The
    // cast is needed because the same fields() hook serves for filling and reading and is not
    // const.
    const json dump = engine::dumpFields(const_cast<Probe&>(probe));
    EXPECT_EQ(dump["target"], "hidden");
    EXPECT_EQ(dump["mode"], "wild");
    EXPECT_EQ(dump["count"], 7);
}

TEST_F(SceneLoading, AScenePlacesATemplateInstance) {
    runtime.loadSceneNow("Fields");
    const GameObject* crate = runtime.find("stack");
    ASSERT_NE(crate, nullptr);
    // The scene gives the instance its own name and place, while the "lid" child comes from the
    // template.
    EXPECT_EQ(crate->transform().position(), (engine::Vec3{4, 0, 0}));
    EXPECT_NE(crate->transform().find("lid"), nullptr);
}

TEST_F(SceneLoading, BadDataIsAnErrorNamingFileObjectAndField) {
    // Each scene has one mistake, and named lists pieces the error text has to contain. Several
    // numbers are chosen to slip through a careless conversion: 4294967296 is 2^32 and would
    // become layer 0 in a 32-bit int, and 1e39 fits a double but exceeds the float maximum of
    // about 3.4e38.
    struct Case {
        const char* what;
        // In these nested braces a list whose entries are all pairs starting with a text becomes a
        // JSON object, and other lists become arrays: {"a", 5} is an array.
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
        {"a number that a float turns into infinity",
         {{"objects", {{{"name", "a"}, {"components", {{{"type", "Probe"}, {"speed", 1e39}}}}}}}},
         {"\"a\"", "\"speed\"", "out of range"}},
        {"a vector part beyond a float",
         {{"objects", {{{"name", "a"}, {"components", {{{"type", "Probe"}, {"offset", {0, -1e39, 0}}}}}}}}},
         {"\"a\"", "\"offset\"", "out of range"}},
        {"a position beyond a float",
         {{"objects", {{{"name", "a"}, {"position", {0, 0, 1e300}}}}}},
         {"\"a\"", "\"position\"", "out of range"}},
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
        // The cases with an object "a" may fail after it was created, so the loader has to remove
        // what it had built so far.
        EXPECT_EQ(runtime.find("a"), nullptr) << "a half-built scene is taken down";
    }
}

namespace {

// A chain of `levels` objects, each the only child of the one before.
std::string chainOfObjects(int levels) {
    // Two levels give {"objects": [{"name": "o0", "children": [{"name": "o1", "children": []}]}]}.
    // Each object adds two levels of JSON to the outer two: the children array of o126 is level 4
    // + 2 * 126 = 256, so the object inside it is the first past the limit of 256.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i)
        text += R"({"name": "o)" + std::to_string(i) + R"(", "children": [)";
    for (int i = 0; i < levels; ++i)
        text += "]}";
    return text + "]}";
}

} // namespace

// What a damaged or hostile file says: which file, which object and field where there are any, and never a
// crash on the stack or a wait for a writer that never comes.
TEST_F(SceneLoading, DamagedAndHostileFilesAreLoadErrorsThatNameThem) {
    const auto assets = testFolder() / "assets";
    const auto own = runtimeOnCopy(assets);
    engine::Runtime& runtime = *own;
    const auto scenes = assets / "scenes";
    const auto prefabs = assets / "prefabs";
    const auto write = [](const std::filesystem::path& file, const std::string& text) {
        std::ofstream{file} << text;
    };
    write(prefabs / "Overflowing.json", "{\n  \"name\": \"Overflowing\",\n  \"components\": [ { \"type\": "
                                        "\"Probe\",\n    \"speed\": 1e999 } ]\n}");
    write(prefabs / "Empty.json", "");
    // Opening a FIFO for reading normally blocks until a writer comes, so the loader has to look
    // at the kind of file before it opens it.
    ASSERT_EQ(::mkfifo((prefabs / "Fifo.json").c_str(), 0600), 0);
    // Each instance asks for another of itself; only the limit of 16 nested templates ends this.
    write(prefabs / "Itself.json", R"({"name": "Itself", "children": [ { "prefab": "Itself" } ]})");
    const auto instanceOf = [](const std::string& name) {
        return R"({"objects": [ { "name": "holder", "children": [ { "prefab": ")" + name + R"(" } ] } ]})";
    };
    // make puts the bad file or folder at the given path, as some cases are no text at all. When
    // the mistake is inside a template, notNamed can hold the scene's file name, so that the error
    // does not send the reader to the wrong file.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        std::vector<std::string> named;
        std::string notNamed;
    } cases[] = {
        {"a number no double holds",
         [&](const auto& at) {
             write(at,
                   R"({"objects": [ {"name": "a", "components": [ {"type": "Probe", "speed": -1e999} ]} ]})");
         },
         {"Hostile.json: object \"a\": field \"speed\": the number -1e999 is out of range (line 1)"},
         ""},
        {"the same number in a template",
         [&](const auto& at) { write(at, instanceOf("Overflowing")); },
         {"Overflowing.json: object \"Overflowing\": field \"speed\": the number 1e999 is out of range (line "
          "4)"},
         "Hostile.json"},
        {"an empty template",
         [&](const auto& at) { write(at, instanceOf("Empty")); },
         {"Empty.json", "not valid JSON"},
         "Hostile.json"},
        {"a FIFO as a template",
         [&](const auto& at) { write(at, instanceOf("Fifo")); },
         {"Fifo.json: is a FIFO, not a regular file"},
         ""},
        {"a template that holds itself",
         [&](const auto& at) { write(at, instanceOf("Itself")); },
         {"Itself.json", "templates nest deeper than 16"},
         ""},
        {"a FIFO as a scene",
         [](const auto& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         {"Hostile.json: is a FIFO, not a regular file"},
         ""},
        {"a folder as a scene",
         [](const auto& at) { std::filesystem::create_directory(at); },
         {"Hostile.json: is a folder, not a regular file"},
         ""},
        {"an empty scene", [&](const auto& at) { write(at, ""); }, {"Hostile.json: not valid JSON"}, ""},
        {"arrays 100,000 deep",
         [&](const auto& at) {
             write(at, R"({"objects": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
         },
         {"Hostile.json: field \"objects\": nests deeper than 256 levels"},
         ""},
        {"objects 100,000 deep",
         [&](const auto& at) { write(at, chainOfObjects(100000)); },
         {"Hostile.json: object \"o126\": field \"children\": nests deeper than 256 levels"},
         ""},
        {"objects 65 levels deep",
         [&](const auto& at) { write(at, chainOfObjects(65)); },
         {"Hostile.json: object \"o63\": field \"children\": objects nest deeper than 64 levels"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left a FIFO or a folder here. Writing to a FIFO without a
        // reader would block, and mkfifo() fails on a name already taken.
        std::filesystem::remove_all(scenes / "Hostile.json");
        c.make(scenes / "Hostile.json");
        try {
            runtime.loadSceneNow("Hostile");
            ADD_FAILURE() << "loaded";
        } catch (const engine::LoadError& error) {
            const std::string message = error.what();
            for (const std::string& part : c.named)
                EXPECT_NE(message.find(part), std::string::npos) << message;
            // An empty text is found at position 0 of any message, so the search would fail the
            // test if it were not skipped.
            if (!c.notNamed.empty()) {
                EXPECT_EQ(message.find(c.notNamed), std::string::npos) << message;
            }
            // Inputs run to hundreds of thousands of characters, so the message must not quote
            // them at length.
            EXPECT_LT(message.size(), 400u) << "one short line";
        }
    }
    // The highest depth allowed, o0 to o63. Together with the 65-level case, where the child of
    // o63 is refused, it pins down both sides of the limit.
    std::ofstream{scenes / "Deep.json"} << chainOfObjects(64);
    runtime.loadSceneNow("Deep");
    EXPECT_NE(runtime.find("o0"), nullptr) << "64 levels are allowed";
}

TEST_F(SceneLoading, AFileThatIsNotJsonLeavesTheOldSceneStanding) {
    const auto assets = testFolder() / "assets";
    const auto own = runtimeOnCopy(assets);
    engine::Runtime& runtime = *own;
    runtime.loadSceneNow("First");
    std::ofstream{assets / "scenes" / "Torn.json"} << "{ \"objects\": [ { \"name\": ";
    // Reading and parsing come before the old scene is taken down, so a torn or missing file costs
    // nothing.
    EXPECT_THROW(runtime.loadSceneNow("Torn"), engine::LoadError);
    EXPECT_NE(runtime.find("first"), nullptr);
    EXPECT_EQ(runtime.activeSceneName(), "First");
    EXPECT_THROW(runtime.loadSceneNow("Missing"), engine::LoadError);
}

TEST_F(SceneLoading, ABadSceneAskedForDuringPlayIsAnErrorLineAndTheGameGoesOn) {
    const auto assets = testFolder() / "assets";
    const auto own = runtimeOnCopy(assets);
    engine::Runtime& runtime = *own;
    runtime.loadSceneNow("First");
    // Kept to show that the very same object survives the torn file, not a reloaded one with the
    // same name.
    const engine::GameObject* first = runtime.find("first");
    std::ofstream{assets / "scenes" / "Torn.json"} << "{ \"objects\": [ { \"name\": ";
    std::ofstream{assets / "scenes" / "Wrong.json"}
        << R"({ "objects": [ { "name": "w", "components": [ { "type": "Nope" } ] } ] })";
    engine::LogCapture log;

    // The request is carried out within the next frame, so an exception from the loader would come
    // out of frame(); it has to be caught and logged there.
    runtime.loadScene("Torn");
    ASSERT_NO_THROW(runtime.frame(1.0 / 60));
    EXPECT_TRUE(log.contains("Cannot load the scene \"Torn\"")) << log.text();
    EXPECT_EQ(runtime.find("first"), first) << "a file that cannot be read leaves the scene standing";

    // This file is valid JSON and fails only while its objects are built, when the old scene has
    // already gone. First is therefore loaded anew, and its object is looked up by name again
    // because the earlier pointer may no longer be valid.
    runtime.loadScene("Wrong");
    ASSERT_NO_THROW(runtime.frame(1.0 / 60));
    EXPECT_TRUE(log.contains("unknown component \"Nope\"")) << log.text();
    EXPECT_EQ(runtime.find("w"), nullptr);
    EXPECT_NE(runtime.find("first"), nullptr) << "the old scene starts again";
    EXPECT_EQ(runtime.activeSceneName(), "First");
}

TEST_F(SceneLoading, TheBuildListLoadsByIndex) {
    EXPECT_EQ(runtime.buildScenes(), (std::vector<std::string>{"First", "Second"}));
    // Indices count from 0, so 1 is Second; the frame that follows performs the load.
    runtime.loadScene(1);
    run(1);
    EXPECT_EQ(runtime.activeSceneName(), "Second");
}

namespace {
// A component that cannot do without its template and its list.
class Needy : public engine::Component {
public:
    static constexpr std::string_view typeId = "Needy";
    std::string_view typeName() const override { return typeId; }
    // The required mark turns a missing template or an empty list into a load error. Without it an
    // unset field keeps its default, as Probe's do.
    void fields(engine::Fields& f) override {
        f("spawn", spawn, engine::required);
        f("group", group, engine::required);
    }
    engine::Prefab* spawn = nullptr;
    std::vector<engine::Ref<GameObject>> group;
};
} // namespace

// What a component indexes or copies without looking is checked when the scene loads, down through the
// templates it names, so a bad one is a load error that says where, never a fault at first use.
TEST_F(SceneLoading, MissingTemplatesNestedOrNotAndEmptyListsAreLoadErrorsNamingWhere) {
    const auto assets = testFolder() / "assets";
    const auto own = runtimeOnCopy(assets);
    engine::Runtime& runtime = *own;
    // Has to come before the loads, and on this runtime, since the fixture's own one is not used
    // here.
    runtime.components().add<Needy>();
    const auto write = [&](const std::filesystem::path& relative, const json& value) {
        std::ofstream{assets / relative} << value.dump();
    };
    // A template that names a template that is not there, one level further down.
    write("prefabs/Quiver.json",
          {{"name", "Quiver"},
           {"components", {{{"type", "Needy"}, {"spawn", "Crate"}, {"group", {"Quiver"}}}}},
           {"children", {{{"name", "inner"}, {"components", {{{"type", "Probe"}, {"spawn", "Gone"}}}}}}}});
    // A null argument leaves the field out of the file altogether, which differs from an empty
    // array written into it. The second object, "friend", is there so that the list has something
    // real to name.
    const auto needy = [](json spawn, json group) {
        json component{{"type", "Needy"}};
        if (!spawn.is_null())
            component["spawn"] = spawn;
        if (!group.is_null())
            component["group"] = group;
        return json{{"objects", {{{"name", "hero"}, {"components", {component}}}, {{"name", "friend"}}}}};
    };
    struct Case {
        const char* what;
        json scene;
        // Entries in a list are counted from 0, so the hole after "friend" is entry 1.
        std::vector<std::string> named;
    } cases[] = {
        {"no template at all",
         needy(nullptr, {"friend"}),
         {"object \"hero\"", "field \"spawn\"", "names nothing"}},
        {"a template that is not there", needy("Nowhere", {"friend"}), {"field \"spawn\"", "Nowhere"}},
        {"a template that names one that is not there",
         needy("Quiver", {"friend"}),
         {"object \"hero\"", "field \"spawn\"", "Quiver.json", "object \"inner\"", "Gone"}},
        {"an empty list",
         needy("Crate", json::array()),
         {"object \"hero\"", "field \"group\"", "lists nothing"}},
        {"no list at all", needy("Crate", nullptr), {"field \"group\"", "lists nothing"}},
        {"a list with a hole", needy("Crate", {"friend", nullptr}), {"field \"group\"", "entry 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("scenes/Broken.json", c.scene);
        try {
            runtime.loadSceneNow("Broken");
            ADD_FAILURE() << "loaded";
        } catch (const engine::LoadError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("Broken.json"), std::string::npos) << message;
            for (const std::string& part : c.named)
                EXPECT_NE(message.find(part), std::string::npos) << message;
        }
    }
    // The same shape without a mistake has to load, which shows that the errors above come from
    // the changed parts and not from Needy or the scene around it.
    write("scenes/Broken.json", needy("Crate", {"friend"}));
    EXPECT_NO_THROW(runtime.loadSceneNow("Broken"));
    // Just hero and friend. Crate is only named, not placed, so checking it must not add its
    // objects to the scene.
    const std::size_t objects = runtime.objectCount();
    EXPECT_EQ(objects, 2u) << "a checked template leaves no object behind";
}
