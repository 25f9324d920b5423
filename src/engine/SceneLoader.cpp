#include "engine/SceneLoader.h"

#include "engine/AssetLibrary.h"
#include "engine/Fields.h"
#include "engine/LoadError.h"
#include "engine/Prefab.h"
#include "engine/Runtime.h"

#include <set>

namespace engine {

using nlohmann::json;

namespace {

const std::set<std::string, std::less<>> objectKeys{"name",     "tag",   "layer",      "active",   "position",
                                                    "rotation", "scale", "components", "children", "prefab"};

std::string describe(const json& value) {
    std::string text = value.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

template <int N>
glm::vec<N, float> readVector(const json& value, const std::function<void(std::string)>& fail) {
    if (!value.is_array() || value.size() != N)
        fail("expected an array of " + std::to_string(N) + " numbers, found " + describe(value));
    glm::vec<N, float> result{0};
    for (int i = 0; i < N; ++i) {
        if (!value[i].is_number())
            fail("expected numbers, found " + describe(value));
        result[i] = value[i].get<float>();
    }
    return result;
}

Color readColor(const json& value, const std::function<void(std::string)>& fail) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#' &&
            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            Color color{0, 0, 0, 1};
            for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i)
                color[static_cast<int>(i)] =
                    static_cast<float>(std::stoi(text.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
            return color;
        }
    } else if (value.is_array() && value.size() == 3) {
        return Color{readVector<3>(value, fail), 1.0f};
    } else if (value.is_array() && value.size() == 4) {
        return readVector<4>(value, fail);
    }
    fail("expected a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]), found " + describe(value));
    return {};
}

} // namespace

// Fills one component's fields from its JSON description; references wait in the loader's pending list.
class FieldReader : public Fields {
public:
    FieldReader(SceneLoader& loader, GameObject& object, const json& description)
        : loader(loader), object(object), description(description) {}

    void visit(std::string_view name, FieldSlot slot) override {
        const auto found = description.find(std::string{name});
        if (found == description.end())
            return;
        used.insert(std::string{name});
        field = std::string{name};
        std::visit([this, &found](auto& target) { read(target, *found); }, slot);
    }

    void rejectUnknown(const std::string& typeName) const {
        for (const auto& [key, value] : description.items())
            if (key != "type" && !used.contains(key))
                loader.fail(&object, key, "no such field on " + typeName);
    }

private:
    [[noreturn]] void fail(const std::string& problem) const { loader.fail(&object, field, problem); }
    std::function<void(std::string)> failer() const {
        return [this](const std::string& problem) { fail(problem); };
    }

    void read(bool* target, const json& value) {
        if (!value.is_boolean())
            fail("expected true or false, found " + describe(value));
        *target = value.get<bool>();
    }
    void read(int* target, const json& value) {
        if (!value.is_number_integer())
            fail("expected a whole number, found " + describe(value));
        *target = value.get<int>();
    }
    void read(float* target, const json& value) {
        if (!value.is_number())
            fail("expected a number, found " + describe(value));
        *target = value.get<float>();
    }
    void read(std::string* target, const json& value) {
        if (!value.is_string())
            fail("expected a text, found " + describe(value));
        *target = value.get<std::string>();
    }
    void read(Vec2* target, const json& value) { *target = readVector<2>(value, failer()); }
    void read(Vec3* target, const json& value) { *target = readVector<3>(value, failer()); }
    void read(Color* target, const json& value) { *target = readColor(value, failer()); }

    void read(EnumSlot& slot, const json& value) {
        std::string known;
        for (const auto& [text, entry] : slot.names) {
            if (value.is_string() && value.get<std::string>() == text) {
                slot.set(entry);
                return;
            }
            known += (known.empty() ? "" : ", ") + text;
        }
        fail("unknown value " + describe(value) + " (one of: " + known + ")");
    }

    // A reference: a name now, a pointer once every object exists. Null clears it.
    template <class Resolve> void defer(const json& value, Resolve resolve) {
        if (value.is_null())
            return;
        if (!value.is_string())
            fail("expected a name, found " + describe(value));
        loader.pending.push_back([this_loader = &loader, obj = &object, name = field,
                                  text = value.get<std::string>(), resolve]() mutable {
            if (const auto problem = resolve(text))
                this_loader->fail(obj, name, *problem);
        });
    }

    using Problem = std::optional<std::string>;

    void read(GameObject** target, const json& value) {
        defer(value, [target, &loader = loader](const std::string& name) -> Problem {
            *target = loader.findByName(name);
            return *target ? Problem{} : Problem{"no object named \"" + name + "\""};
        });
    }
    void read(ComponentSlot& slot, const json& value) {
        defer(value,
              [assign = slot.assign, type = std::string{slot.typeName},
               &loader = loader](const std::string& name) -> Problem {
                  GameObject* target = loader.findByName(name);
                  if (!target)
                      return "no object named \"" + name + "\"";
                  if (!assign(*target))
                      return "object \"" + name + "\" has no " + type;
                  return {};
              });
    }
    void read(Prefab** target, const json& value) {
        defer(value, [target, &loader = loader](const std::string& name) -> Problem {
            try {
                *target = const_cast<Prefab*>(&loader.runtime.prefab(name));
            } catch (const LoadError& error) {
                return std::string{error.what()};
            }
            return {};
        });
    }
    void read(Texture** target, const json& value) {
        defer(value, [target, &loader = loader](const std::string& name) -> Problem {
            AssetLibrary* library = loader.runtime.assetLibrary();
            *target = library ? library->texture(name) : nullptr;
            return *target ? Problem{} : Problem{"no texture named \"" + name + "\""};
        });
    }
    void read(AudioClip** target, const json& value) {
        defer(value, [target, &loader = loader](const std::string& name) -> Problem {
            AssetLibrary* library = loader.runtime.assetLibrary();
            *target = library ? library->sound(name) : nullptr;
            return *target ? Problem{} : Problem{"no sound named \"" + name + "\""};
        });
    }

    template <class T> void read(std::vector<T>* target, const json& value) {
        if (!value.is_array())
            fail("expected an array, found " + describe(value));
        target->assign(value.size(), T{});
        for (std::size_t i = 0; i < value.size(); ++i)
            readElement(target, i, value[i]);
    }
    void readElement(std::vector<float>* target, std::size_t i, const json& value) {
        read(&(*target)[i], value);
    }
    void readElement(std::vector<Vec3>* target, std::size_t i, const json& value) {
        read(&(*target)[i], value);
    }
    // Reference elements are filled by index once resolved; the vector is not resized after this.
    template <class T> void readElement(std::vector<T*>* target, std::size_t i, const json& value) {
        read(&(*target)[i], value);
    }

    SceneLoader& loader;
    GameObject& object;
    const json& description;
    std::set<std::string, std::less<>> used;
    std::string field;
};

void SceneLoader::fail(const GameObject* object, const std::string& field, const std::string& problem) const {
    std::string message = file;
    if (object)
        message += ": object \"" + object->name + "\"";
    if (!field.empty())
        message += ": field \"" + field + "\"";
    throw LoadError(message + ": " + problem);
}

void SceneLoader::addScene(const json& scene) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        fail(nullptr, "", "a scene is an object with an array \"objects\"");
    for (const auto& [key, value] : scene.items())
        if (key != "objects")
            fail(nullptr, key, "unknown scene entry");
    for (const json& description : scene["objects"])
        addObject(description, nullptr);
}

GameObject& SceneLoader::addTemplate(const Prefab& prefab) {
    const std::string outerFile = std::exchange(file, prefab.file);
    GameObject& root = addObject(prefab.description, nullptr);
    file = outerFile;
    return root;
}

GameObject& SceneLoader::addObject(const json& description, GameObject* parent) {
    if (!description.is_object())
        fail(nullptr, "", "an object description must be a JSON object, found " + describe(description));
    const std::string name = description.value("name", std::string{});
    for (const auto& [key, value] : description.items())
        if (!objectKeys.contains(key))
            fail(nullptr, key, "unknown object entry on \"" + name + "\"");

    GameObject* object = nullptr;
    if (const auto instanceOf = description.find("prefab"); instanceOf != description.end()) {
        if (!instanceOf->is_string())
            fail(nullptr, "prefab", "expected a template name on \"" + name + "\"");
        if (++templateDepth > 16)
            fail(nullptr, "prefab", "templates nest too deep (a template that contains itself?)");
        object = &addTemplate(runtime.prefab(instanceOf->get<std::string>()));
        --templateDepth;
        if (description.contains("components") || description.contains("children"))
            fail(object, "components",
                 "a template instance takes only a name, tag, layer, active flag and pose");
    } else {
        object = &runtime.createObject(name.empty() ? "GameObject" : name);
        made.push_back(object);
    }
    GameObject& result = *object;
    if (!name.empty())
        result.name = name;
    const auto fieldFail = [this, &result](const std::string& field) {
        return [this, &result, field](const std::string& problem) { fail(&result, field, problem); };
    };
    if (description.contains("tag")) {
        if (!description["tag"].is_string())
            fail(&result, "tag", "expected a text");
        result.tag = description["tag"].get<std::string>();
    }
    if (description.contains("layer")) {
        const json& layer = description["layer"];
        if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31)
            fail(&result, "layer", "expected a whole number from 0 to 31");
        result.layer = layer.get<int>();
    }
    if (description.contains("active")) {
        if (!description["active"].is_boolean())
            fail(&result, "active", "expected true or false");
        result.active = description["active"].get<bool>();
    }
    if (parent)
        result.transform().setParent(&parent->transform(), false);
    if (description.contains("position"))
        result.transform().setLocalPosition(readVector<3>(description["position"], fieldFail("position")));
    if (description.contains("rotation"))
        result.transform().setLocalEulerAngles(readVector<3>(description["rotation"], fieldFail("rotation")));
    if (description.contains("scale"))
        result.transform().setLocalScale(readVector<3>(description["scale"], fieldFail("scale")));

    if (const auto components = description.find("components"); components != description.end()) {
        if (!components->is_array())
            fail(&result, "components", "expected an array");
        for (const json& component : *components)
            fillComponent(result, component);
    }
    if (const auto children = description.find("children"); children != description.end()) {
        if (!children->is_array())
            fail(&result, "children", "expected an array");
        for (const json& child : *children)
            addObject(child, &result);
    }
    return result;
}

void SceneLoader::fillComponent(GameObject& object, const json& description) {
    if (!description.is_object() || !description.contains("type") || !description["type"].is_string())
        fail(&object, "components", "each component needs a \"type\" name");
    const std::string type = description["type"].get<std::string>();
    std::unique_ptr<Component> component = runtime.components().create(type);
    if (!component)
        fail(&object, "components", "unknown component \"" + type + "\"");
    FieldReader reader{*this, object, description};
    component->fields(reader);
    reader.rejectUnknown(type);
    object.attach(std::move(component), false);
}

GameObject* SceneLoader::findByName(const std::string& name) const {
    const auto slash = name.find('/');
    const std::string root = name.substr(0, slash);
    for (GameObject* object : made) {
        if (object->name != root)
            continue;
        if (slash == std::string::npos)
            return object;
        if (Transform* found = object->transform().find(std::string_view{name}.substr(slash + 1)))
            return &found->gameObject();
    }
    return runtime.find(name);
}

void SceneLoader::resolve() {
    for (auto& step : pending)
        step();
    pending.clear();
}

} // namespace engine
