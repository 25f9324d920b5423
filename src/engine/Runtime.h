#pragma once

#include "engine/Clock.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Lifecycle.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class AssetLibrary;
class PhysicsWorld;
class Prefab;
class SceneLoader;
class SettingsStore;

// Something drawn once per frame, after the late hooks (the world, the UI, overlays).
class FrameDrawer {
public:
    virtual ~FrameDrawer() = default;
    virtual void draw() = 0;
};

// The runtime of one run of the game: the objects of the loaded scenes, the clock, input, physics,
// routines and the settings store. Everything runs on the thread that calls frame(). One runtime is
// current at a time (the newest alive); the static helpers of the engine (Time, Input, destroy ...) use it.
class Runtime {
public:
    Runtime(Resources resources, SettingsStore& settings);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();

    ComponentRegistry& components() { return registry; }
    Clock& clock() { return time; }
    const InputState& input() const { return inputState; }
    PhysicsWorld& physics() { return *physicsWorld; }
    Scheduler& scheduler() { return routines; }
    SettingsStore& settings() { return store; }
    const Resources& resources() const { return assetFiles; }

    void setInputSource(InputSource* source) { inputSource = source; }
    void setAssetLibrary(AssetLibrary* library) { assets = library; }
    AssetLibrary* assetLibrary() const { return assets; }
    void addDrawer(FrameDrawer& drawer) { drawers.push_back(&drawer); }
    void removeDrawer(FrameDrawer& drawer) { std::erase(drawers, &drawer); }

    // One frame that took `realSeconds` of wall time, in the order:
    // input, start, physics steps, update, routines, lateUpdate, drawing, end-of-frame routines, removals
    // and a pending scene load.
    void frame(double realSeconds);

    // The build list of scenes, from assets/scenes/build.json.
    const std::vector<std::string>& buildScenes() const { return buildList; }
    // Loads a scene at once, for the first scene of a run. Throws LoadError for bad data.
    void loadSceneNow(const std::string& name);
    // Loads a scene at the end of the current frame, by name or by build index.
    void loadScene(const std::string& name) { pendingScene = name; }
    void loadScene(int buildIndex);
    const std::string& activeSceneName() const { return sceneName; }

    GameObject& createObject(std::string name);
    // A copy of the template at the given world pose; its awake and onEnable hooks run inside the call.
    GameObject& instantiate(const Prefab& prefab, Vec3 position, Quat rotation);
    // A copy at the template's own pose.
    GameObject& instantiate(const Prefab& prefab);
    // Removes the object and its children at the end of the frame, or once `delaySeconds` of scaled time
    // have passed.
    void destroy(GameObject& object, float delaySeconds = 0);
    // Loaded once per name from assets/prefabs/NAME.json; throws LoadError.
    const Prefab& prefab(std::string_view name);

    // Lookups see an object until its removal takes effect at the end of the frame. A name may be a path
    // from a root object ("Canvas/ResultPanel"); tags find only objects that are switched on.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findObjectsWithTag(std::string_view tag) const;
    std::size_t objectCount() const { return objects.size(); }

    // The window gained or lost focus.
    void applicationFocus(bool focused);

private:
    friend class GameObject;
    friend class Component;
    template <class Hook> void callEach(Hook hook);
    void startPending();
    void stepPhysics();
    void removeDoomed();
    void destroyNow(GameObject& object);
    void applySceneLoad();
    // Runs the loader's steps; on a load error the objects it made go again, unwoken.
    template <class Steps> void build(SceneLoader& loader, Steps steps);
    void discard(const std::vector<GameObject*>& unwoken);
    GameObject& instantiateAt(const Prefab& prefab, std::optional<std::pair<Vec3, Quat>> pose);
    void markDoomed(GameObject& object);

    Clock time;
    Scheduler routines{time};
    Lifecycle lifecycle{routines};
    ComponentRegistry registry;
    Resources assetFiles;
    SettingsStore& store;
    std::unique_ptr<PhysicsWorld> physicsWorld;
    InputState inputState;
    InputSource* inputSource = nullptr;
    AssetLibrary* assets = nullptr;
    std::vector<FrameDrawer*> drawers;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<GameObject*> delayedRemovals;
    bool anyDoomed = false;
    std::map<std::string, std::unique_ptr<Prefab>, std::less<>> prefabs;
    std::vector<std::string> buildList;
    std::string sceneName;
    std::optional<std::string> pendingScene;
    Runtime* previous = nullptr;
};

// Static helpers on the current runtime, for component code.
GameObject& instantiate(const Prefab& prefab, Vec3 position, Quat rotation);
void destroy(GameObject& object, float delaySeconds = 0);

} // namespace engine
