/*
 * Builds game objects from JSON descriptions, depth first. addObject does the main work: it makes
 * a plain object or copies a template, applies the entries that describe it, then adds components
 * and children, calling itself for each child. A template copy goes through addTemplate, which
 * calls addObject again with the template's own description. New objects are listed in creation
 * order, and findByName searches that list before the runtime. resolve has to come after the
 * adding calls.
 */
#include "engine/SceneLoader.h"

#include "engine/FieldReader.h"
#include "engine/JsonValues.h"
#include "engine/LoadError.h"
#include "engine/Prefab.h"
#include "engine/Runtime.h"

#include <set>

namespace engine {

using nlohmann::json;

namespace {

const std::set<std::string, std::less<>> objectKeys{"name",     "tag",   "layer",      "active",   "position",
                                                    "rotation", "scale", "components", "children", "prefab"};

} // namespace

// A null object or an empty field leaves its part out. With both, the text reads like: door.json:
// object "Door": field "tag": expected a text.
void SceneLoader::fail(const GameObject* object, const std::string& field, const std::string& problem) const {
    std::string message = fileName;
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
    // Faults inside the template must name its file, and faults found after it the outer one, so
    // the name is swapped only for this call. The nested addObject starts at depth 1 again, which
    // makes the object limit count per file.
    const std::string outerFile = std::exchange(fileName, prefab.file);
    GameObject& root = addObject(prefab.description, nullptr);
    fileName = outerFile;
    return root;
}

GameObject& SceneLoader::addObject(const json& description, GameObject* parent, int depth) {
    if (!description.is_object())
        fail(nullptr, "", "an object description must be a JSON object, found " + describe(description));
    // Checked first because value() throws the JSON library's own type error, not a LoadError,
    // when the entry is no text.
    if (description.contains("name") && !description["name"].is_string())
        fail(nullptr, "name", "expected a text, found " + describe(description["name"]));
    const std::string name = description.value("name", std::string{});
    for (const auto& [key, value] : description.items())
        if (!objectKeys.contains(key))
            fail(nullptr, key, "unknown object entry on \"" + name + "\"");

    GameObject* object = nullptr;
    if (const auto instanceOf = description.find("prefab"); instanceOf != description.end()) {
        if (!instanceOf->is_string())
            fail(nullptr, "prefab", "expected a template name on \"" + name + "\"");
        // Stops endless recursion when a template contains itself: with a limit of 16, sixteen
        // nested instances pass and the next one fails.
        if (++templateDepth > maxTemplateDepth)
            fail(nullptr, "prefab",
                 "templates nest deeper than " + std::to_string(maxTemplateDepth) +
                     " levels (a template that contains itself?)");
        object = &addTemplate(owner.prefab(instanceOf->get<std::string>()));
        --templateDepth;
        if (description.contains("components") || description.contains("children"))
            fail(object, "components",
                 "a template instance takes only a name, tag, layer, active flag and pose");
    } else {
        object = &owner.createObject(name.empty() ? "GameObject" : name);
        // A template's objects were added to this list by the nested addObject, so only a plain
        // object is added here.
        made.push_back(object);
    }
    GameObject& result = *object;
    // An instance without a name keeps the one its template gave it.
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
        const auto layer = readWholeNumber(description["layer"], 0, 31);
        // Tests for a missing result, not for the number zero: layer 0 is valid.
        if (!layer)
            fail(&result, "layer",
                 "expected a whole number from 0 to 31, found " + describe(description["layer"]));
        result.layer = *layer;
    }
    if (description.contains("active")) {
        if (!description["active"].is_boolean())
            fail(&result, "active", "expected true or false");
        result.active = description["active"].get<bool>();
        result.refreshActiveInHierarchy();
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
        // Roots are depth 1, so an object at depth 64 may carry an empty array but no child. This
        // bounds the recursion.
        if (!children->empty() && depth >= maxObjectDepth)
            fail(&result, "children",
                 "objects nest deeper than " + std::to_string(maxObjectDepth) + " levels");
        for (const json& child : *children)
            addObject(child, &result, depth + 1);
    }
    return result;
}

void SceneLoader::fillComponent(GameObject& object, const json& description) {
    if (!description.is_object() || !description.contains("type") || !description["type"].is_string())
        fail(&object, "components", "each component needs a \"type\" name");
    const std::string type = description["type"].get<std::string>();
    std::unique_ptr<Component> component = owner.components().create(type);
    if (!component)
        fail(&object, "components", "unknown component \"" + type + "\"");
    // Fields are read first: if that throws, the component is freed here and never joins the
    // object.
    readFields(*this, object, *component, description);
    object.attach(std::move(component), false);
}

// Splits at the first slash: "Canvas/Panel/Title" looks for an object called Canvas, then for
// "Panel/Title" below it. The first part may match any object made here, not just a root, and if
// one lacks the path the next of the same name is tried.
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
    return owner.find(name);
}

// Steps run in the order they were queued. A step must not queue another, because growing the list
// would break this loop.
void SceneLoader::resolve() {
    for (auto& step : pending)
        step();
    pending.clear();
}

} // namespace engine
