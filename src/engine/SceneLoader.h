#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Prefab;
class Runtime;

// Builds objects from scene and template descriptions. Objects are created first, without hooks; the
// references by name (objects, templates, textures, sounds) are resolved once all of them exist, so a
// field may name an object further down the file. Any fault is a LoadError naming the file, the object and
// the field. The caller wakes the objects afterwards.
class SceneLoader {
public:
    // Levels of objects in one file (a root is level 1), and templates within templates.
    static constexpr int maxObjectDepth = 64;
    static constexpr int maxTemplateDepth = 16;

    SceneLoader(Runtime& runtime, std::string file) : owner(runtime), fileName(std::move(file)) {}

    // A scene: { "objects": [ object, ... ] }.
    void addScene(const nlohmann::json& scene);
    // One copy of a template, as a root object.
    GameObject& addTemplate(const Prefab& prefab);
    // Resolves every reference; names are looked up among the objects this loader made, then the scene.
    void resolve();

    const std::vector<GameObject*>& created() const { return made; }
    // The file being read now.
    const std::string& file() const { return fileName; }

    // For the field reader.
    Runtime& runtime() const { return owner; }
    GameObject* findByName(const std::string& name) const;
    void resolveLater(std::function<void()> resolve) { pending.push_back(std::move(resolve)); }
    [[noreturn]] void fail(const GameObject* object, const std::string& field,
                           const std::string& problem) const;

private:
    GameObject& addObject(const nlohmann::json& description, GameObject* parent, int depth = 1);
    void fillComponent(GameObject& object, const nlohmann::json& description);

    Runtime& owner;
    std::string fileName;
    std::vector<GameObject*> made;
    std::vector<std::function<void()>> pending;
    int templateDepth = 0;
};

} // namespace engine
