#include "engine/Runtime.h"

#include "engine/Collision.h"
#include "engine/LoadError.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/replay/Replays.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <set>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {
// The runtimes made on this thread and alive, oldest first; the newest is current outside a frame.
Registry<Runtime>& liveRuntimes() {
    thread_local Registry<Runtime> all;
    return all;
}

// The runtime whose frame, scene load or farewells run on this thread now.
thread_local Runtime* running = nullptr;
} // namespace

RuntimeScope::RuntimeScope(Runtime& runtime) : previous(std::exchange(running, &runtime)) {}

RuntimeScope::~RuntimeScope() { running = previous; }

FrameDrawer::FrameDrawer(Runtime& runtime) : entry(runtime.drawers(), *this) {}

Runtime::Runtime(Resources resources, SettingsStore& settings)
    : alive(liveRuntimes(), *this), assetFiles(std::move(resources)), store(&settings),
      physicsWorld(std::make_unique<PhysicsWorld>(*this)), replayDeck(std::make_unique<Replays>(*this)) {
    registerEngineComponents(registry);
    // The build list is optional. A name's place in it is its build index: with ["Title", "Game"],
    // loadScene(1) asks for "Game". Without the file the list is empty and loadScene() logs an
    // error for any index.
    if (std::filesystem::is_regular_file(assetFiles.root() / "scenes" / "build.json")) {
        const nlohmann::json build = assetFiles.readJson("scenes/build.json");
        if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array())
            throw LoadError((assetFiles.root() / "scenes/build.json").string() +
                            ": expected { \"scenes\": [ names ] }");
        for (const nlohmann::json& name : build["scenes"]) {
            if (!name.is_string())
                throw LoadError((assetFiles.root() / "scenes/build.json").string() +
                                ": scene names are texts");
            buildList.push_back(name.get<std::string>());
        }
    }
}

Runtime::~Runtime() {
    const RuntimeScope self{*this};
    // An onDestroy may make objects; they get their whole life too, up to a bound on a hook that makes one
    // every time.
    for (int round = 0; !objects.empty(); ++round) {
        if (round == 100) {
            logError("Objects kept being made while the run shut down; " + std::to_string(objects.size()) +
                     " dropped without their onDestroy");
            break;
        }
        for (auto& object : objects)
            markDoomed(*object);
        removeDoomed();
    }
}

Runtime* Runtime::currentOrNull() { return running ? running : liveRuntimes().newest(); }

Runtime& Runtime::current() {
    Runtime* found = currentOrNull();
    if (!found)
        throw std::logic_error("no runtime is running");
    return *found;
}

namespace {
// Counts how deeply frames and scene loads are nested; loadSceneNow() reads the count to decide
// whether it must wait. The destructor lowers it even when an exception leaves the scope. The
// parameter hides the member, so `++depth` raises the caller's counter and the member then refers
// to it.
struct Busy {
    explicit Busy(int& depth) : depth(++depth) {}
    ~Busy() { --depth; }
    int& depth;
};
} // namespace

void Runtime::frame(double realSeconds) {
    const RuntimeScope self{*this};
    const Busy inFrame{busy};
    // A replay hands the frame its recorded seconds and input instead.
    time.beginFrame(replayDeck->frameSeconds(realSeconds));
    // Input first, so every hook of the frame sees the same pointer.
    inputState.pressPosition.reset();
    if (inputSource)
        inputSource->poll(inputState);
    replayDeck->frameInput(inputState);
    seeInput();
    // Clicks now, so their listeners run among the frame's hooks and never while it is drawn.
    if (seenInput.pressed || seenInput.released)
        router.route(ui::UiLayout::of(*this), seenInput);
    if (seenInput.keysPressed || navigator.ringShown() || seenInput.pressed)
        navigator.route(ui::UiLayout::of(*this), seenInput);
    startPending();
    // Physics before update, so hooks see this frame's positions and contacts.
    stepPhysics();
    callHook(lifecycle.updating(), "update", &Component::update, &Component::idleUpdate);
    routines.resumeAfterUpdate();
    callHook(lifecycle.lateUpdating(), "lateUpdate", &Component::lateUpdate, &Component::idleLateUpdate);
    drawAll();
    routines.resumeAtEndOfFrame();
    // Removals last, so every pointer handed out this frame stayed valid through it.
    removeDoomed();
    if (pendingScene)
        applySceneLoad();
}

void Runtime::seeInput() {
    seenInput = inputState;
    // Told by the scene's first frame alone, so a replay of the frames tells it the same.
    if (std::exchange(firstFrameOfScene, false))
        pressFromSceneBefore = (inputState.held || inputState.released) && !inputState.pressed;
    // A new press (also one whose release a source never showed) is the scene's own.
    if (!pressFromSceneBefore || inputState.pressed) {
        pressFromSceneBefore = false;
        return;
    }
    pressFromSceneBefore = inputState.held;
    seenInput.held = seenInput.released = false;
}

void Runtime::redraw() {
    const RuntimeScope self{*this};
    const Busy drawingAgain{busy};
    drawAll();
}

void Runtime::drawAll() {
    // A drawer may go while the others draw, itself among them: the walk skips one that has left.
    drawerList.forEach([](FrameDrawer& drawer) { drawer.draw(); });
}

// Works in two passes. The first collects the components, since a hook may create objects or add
// components and so move the vectors being walked. The second tests each one again, because an
// earlier hook in the same round may have disabled it or doomed its object.
template <class Hook> void Runtime::callEach(std::string_view name, Hook hook) {
    std::vector<Component*> due;
    for (const auto& object : objects)
        if (!object->doomed && object->activeInHierarchy())
            for (const auto& part : object->parts)
                if (part->started && part->isEnabled)
                    due.push_back(part.get());
    for (Component* part : due)
        if (part->isEnabled && !part->owner->doomed && part->owner->activeInHierarchy())
            Lifecycle::call(*part, name, [&] { std::invoke(hook, *part); });
}

// Calls one hook on the listed components that are enabled, active and not doomed. Those that fail
// the test are skipped but stay on the list, so they are called again once they are switched back
// on. `idle` points to the flag that, when set after the call, takes the component off the list.
template <class Hook>
void Runtime::callHook(HookList& list, std::string_view name, Hook hook, bool Component::*idle) {
    list.forEach([&](Component& part) {
        if (part.isEnabled && !part.owner->doomed && part.owner->activeInHierarchy()) {
            Lifecycle::call(part, name, [&] { std::invoke(hook, part); });
            // The walk holds a copy, so the list may lose it at once.
            if (part.*idle)
                list.remove(part);
        }
    });
}

void Runtime::startPending() {
    lifecycle.unstarted().forEach([this](Component& part) {
        if (!part.owner->doomed)
            lifecycle.start(part);
    });
}

// Runs as many fixed steps as the clock grants for this frame, which may be none or several. Each
// step delivers its contacts before the routines waiting on physics resume, so those see the
// outcome of the hooks.
void Runtime::stepPhysics() {
    while (time.takePhysicsStep()) {
        // Hooks may switch colliders off, but removals wait for the end of the frame, so every collider
        // named here outlives the loop.
        const std::vector<ContactBegan>& began = physicsWorld->step(time.fixedDeltaTime());
        for (const ContactBegan& contact : began) {
            // Both sides hear of the contact, each from its own view: if the first is told a
            // relative velocity of (3, 0, 0), the second is told (-3, 0, 0), and its normals are
            // turned round as well.
            for (const bool firstSide : {true, false}) {
                Collider* self = firstSide ? contact.first : contact.second;
                Collider* other = firstSide ? contact.second : contact.first;
                Collision collision;
                collision.gameObject = &other->gameObject();
                collision.collider = other;
                collision.relativeVelocity = firstSide ? contact.relativeVelocity : -contact.relativeVelocity;
                for (const ContactPoint& point : contact.points)
                    collision.contacts.push_back({point.point, firstSide ? point.normal : -point.normal});
                GameObject& object = self->gameObject();
                // Walks by index and reads the size each time, because a hook may add a component
                // and move the vector's storage. `doomed` is tested for each part, so once a hook
                // destroys the object its remaining components are not called.
                for (std::size_t i = 0; i < object.parts.size(); ++i)
                    if (Component& part = *object.parts[i]; part.isActiveAndEnabled() && !object.doomed)
                        Lifecycle::call(part, "onCollisionEnter", [&] { part.onCollisionEnter(collision); });
            }
        }
        routines.resumeAfterPhysicsStep();
    }
}

// The object is held by pointer, so the returned reference stays good when `objects` grows.
// Nothing is woken here.
GameObject& Runtime::createObject(std::string name) {
    objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    return *objects.back();
}

// Runs the loading steps and undoes them on failure. The try blocks are nested because an
// exception thrown from a handler is not caught by its sibling handlers: the inner one turns a
// JSON error into a LoadError, and the outer one then discards the objects for both kinds before
// passing the error on.
template <class Steps> void Runtime::build(SceneLoader& loader, Steps steps) {
    try {
        try {
            steps();
        } catch (const nlohmann::json::exception& error) {
            // A check the loader lacks; still a load error, never a half-built scene.
            throw LoadError(loader.file() + ": " + error.what());
        }
    } catch (const LoadError&) {
        discard(loader.created());
        throw;
    }
}

void Runtime::discard(const std::vector<GameObject*>& unwoken) {
    // Never woken, so no hook knows them: they go at once, without farewells.
    const std::set<GameObject*> gone{unwoken.begin(), unwoken.end()};
    std::erase_if(objects, [&gone](const auto& object) { return gone.contains(object.get()); });
}

// Reads a template at its first request and serves the same Prefab afterwards. Each is held by
// pointer, so its address stays fixed as the map changes; checkTemplate() relies on that, since it
// remembers templates by address.
const Prefab& Runtime::prefab(std::string_view name) {
    if (const auto found = prefabs.find(name); found != prefabs.end())
        return *found->second;
    const std::filesystem::path relative = std::filesystem::path{"prefabs"} / (std::string{name} + ".json");
    // A FIFO or a folder at the name is named by the reader, not taken for a missing template.
    std::error_code missing;
    if (!std::filesystem::exists(assetFiles.root() / relative, missing))
        throw LoadError("no template named \"" + std::string{name} + "\" (" +
                        (assetFiles.root() / relative).string() + ")");
    auto made = std::make_unique<Prefab>(std::string{name}, (assetFiles.root() / relative).string(),
                                         assetFiles.readJson(relative));
    return *prefabs.emplace(std::string{name}, std::move(made)).first->second;
}

// Proves that a template can be built by building it once and discarding the result unwoken, so no
// hook runs. A template that passed is not tried again. One whose check is still under way returns
// at once, which stops endless recursion when templates lead back to each other: checking A, then
// B, then A again ends at the second A.
void Runtime::checkTemplate(const Prefab& prefab) {
    if (checkedTemplates.contains(&prefab) || !checkingTemplates.insert(&prefab).second)
        return;
    SceneLoader loader{*this, prefab.file};
    try {
        build(loader, [&] {
            loader.addTemplate(prefab);
            loader.resolve();
        });
    } catch (...) {
        // Without this a failed template would look as if its check were still running, and the
        // next call would return quietly instead of reporting the error again.
        checkingTemplates.erase(&prefab);
        throw;
    }
    discard(loader.created());
    checkingTemplates.erase(&prefab);
    checkedTemplates.insert(&prefab);
}

GameObject& Runtime::instantiate(const Prefab& prefab, Vec3 position, Quat rotation) {
    return instantiateAt(prefab, std::pair{position, rotation});
}

GameObject& Runtime::instantiate(const Prefab& prefab) { return instantiateAt(prefab, std::nullopt); }

GameObject& Runtime::instantiateAt(const Prefab& prefab, std::optional<std::pair<Vec3, Quat>> pose) {
    const RuntimeScope self{*this};
    SceneLoader loader{*this, prefab.file};
    GameObject* root = nullptr;
    build(loader, [&] {
        root = &loader.addTemplate(prefab);
        loader.resolve();
    });
    if (pose) {
        root->transform().setPosition(pose->first);
        root->transform().setRotation(pose->second);
    }
    lifecycle.wake(loader.created());
    return *root;
}

// Only marks: no hook runs and nothing is freed until removeDoomed(). The whole subtree is marked
// with the object, and `anyDoomed` lets removeDoomed() return early in frames with nothing to
// remove.
void Runtime::markDoomed(GameObject& object) {
    object.doomed = true;
    anyDoomed = true;
    for (Transform* child : object.transform().children())
        markDoomed(child->gameObject());
}

void Runtime::destroy(GameObject& object, float delaySeconds) {
    if (object.doomed)
        return;
    if (delaySeconds <= 0) {
        markDoomed(object);
        return;
    }
    // The earliest moment wins. With removal set for time 5, a call at time 3 with a delay of 1
    // moves it to 4, while one with a delay of 4 would mean 7 and changes nothing. A negative
    // `destroyAt` means none is set.
    const double at = time.time() + delaySeconds;
    if (object.destroyAt < 0 || at < object.destroyAt)
        object.destroyAt = at;
    if (std::find(delayedRemovals.begin(), delayedRemovals.end(), &object) == delayedRemovals.end())
        delayedRemovals.push_back(&object);
}

// Dooms the delayed objects whose time has come, says farewell to every doomed object, and only
// then frees them all together, so a farewell hook can still reach the others that are going.
void Runtime::removeDoomed() {
    for (GameObject* object : delayedRemovals)
        if (time.reached(object->destroyAt))
            markDoomed(*object);
    if (!anyDoomed)
        return;
    // Hooks may doom more objects; run until every doomed object has said goodbye.
    std::set<GameObject*> farewelled;
    for (bool more = true; more;) {
        more = false;
        // Gathered before any hook runs, since a farewell may create objects and move `objects`.
        // If a hook of A dooms B, the next pass picks up B; a pass that finds nobody new ends the
        // loop.
        std::vector<GameObject*> due;
        for (const auto& object : objects)
            if (object->doomed && !farewelled.contains(object.get()))
                due.push_back(object.get());
        for (GameObject* object : due) {
            farewelled.insert(object);
            more = true;
            lifecycle.farewell(*object);
        }
    }
    // A doomed object under a parent that stays is detached, or the parent would keep a child that
    // has been freed. Where the parent is doomed too, both go together and the link can stay.
    for (GameObject* object : farewelled)
        if (Transform* parent = object->transform().parent(); parent && !parent->gameObject().doomed)
            object->transform().setParent(nullptr, false);
    // This must come before the objects are freed, because it reads `doomed` through the raw
    // pointers. It also drops objects that had a delay set but were destroyed earlier.
    std::erase_if(delayedRemovals, [](GameObject* object) { return object->doomed; });
    std::erase_if(objects, [](const auto& object) { return object->doomed; });
    anyDoomed = false;
}

void Runtime::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList.size())) {
        logError("No scene at build index " + std::to_string(buildIndex));
        return;
    }
    // Only notes the request; the switch happens at the end of a frame. A later request in the
    // same frame replaces this one.
    pendingScene = buildList[static_cast<std::size_t>(buildIndex)];
}

void Runtime::applySceneLoad() {
    // Needs a pending scene. It is cleared before the switch, so a request made by a hook during
    // the switch is kept for the next frame instead of being wiped.
    const std::string name = *std::exchange(pendingScene, std::nullopt);
    try {
        switchScene(name);
    } catch (const LoadError& error) {
        // Asked for by game code in the middle of play: the game goes on. A file that could not be read
        // left the old scene standing; one whose objects were wrong took it down first, so it starts again.
        logError("Cannot load the scene \"" + name + "\": " + error.what());
        // Objects that do not survive a load are still there if the file could not be read, since
        // switchScene() reads it before dooming them. If none are left, the old scene is taken to
        // be gone.
        const bool torn = std::none_of(objects.begin(), objects.end(),
                                       [](const auto& object) { return !object->survivesSceneLoad(); });
        // `sceneName` changes only after a successful build, so it still names the old scene here.
        // If it equals the failed name, loading it again would only repeat the failure.
        if (torn && !sceneName.empty() && sceneName != name)
            try {
                switchScene(sceneName);
            } catch (const LoadError& again) {
                logError("Cannot load the scene \"" + sceneName + "\" again: " + again.what());
            }
    }
}

void Runtime::loadSceneNow(const std::string& name) {
    if (busy > 0) {
        pendingScene = name;
        return;
    }
    const RuntimeScope self{*this};
    const Busy loading{busy};
    switchScene(name);
}

void Runtime::switchScene(const std::string& name) {
    const std::filesystem::path relative = std::filesystem::path{"scenes"} / (name + ".json");
    // Read before anything is torn down, so a broken file leaves the old scene standing.
    const std::optional<nlohmann::json> found = assetFiles.load("scenes/" + name);
    if (!found)
        throw LoadError("no scene named \"" + name + "\" (" + (assetFiles.root() / relative).string() + ")");
    const nlohmann::json& description = *found;
    for (auto& object : objects)
        if (!object->survivesSceneLoad())
            markDoomed(*object);
    removeDoomed();
    replayDeck->sceneLoading(name);
    SceneLoader loader{*this, (assetFiles.root() / relative).string()};
    build(loader, [&] {
        loader.addScene(description);
        loader.resolve();
    });
    sceneName = name;
    time.sceneLoaded();
    firstFrameOfScene = true;
    if (inputSource)
        inputSource->sceneLoaded();
    lifecycle.wake(loader.created());
}

// A plain name matches an object at any depth, the oldest in the list first, active or not. A path
// starts at a root: "Canvas/Panel/Title" looks for "Panel/Title" under a parentless "Canvas", and
// if it is not there the search goes on to the next root of that name.
GameObject* Runtime::find(std::string_view nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& object : objects) {
        if (object->name != first)
            continue;
        if (slash == std::string_view::npos)
            return object.get();
        if (!object->transform().parent())
            if (Transform* found = object->transform().find(nameOrPath.substr(slash + 1)))
                return &found->gameObject();
    }
    return nullptr;
}

// Unlike find(), this passes over inactive objects. An object destroyed during the frame can still
// be found until it is removed.
GameObject* Runtime::findWithTag(std::string_view tag) const {
    for (const auto& object : objects)
        if (object->tag == tag && object->activeInHierarchy())
            return object.get();
    return nullptr;
}

// The result is a separate list, so the caller may create objects while walking it.
std::vector<GameObject*> Runtime::findObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects)
        if (object->tag == tag && object->activeInHierarchy())
            found.push_back(object.get());
    return found;
}

void Runtime::applicationFocus(bool focused) {
    if (replayDeck->focusChanged(focused))
        tellFocus(focused);
}

void Runtime::tellFocus(bool focused) {
    const RuntimeScope self{*this};
    callEach("onApplicationFocus", [focused](Component& part) { part.onApplicationFocus(focused); });
}

// These free functions let code without a Runtime at hand act on the current one; they throw
// std::logic_error when none is alive.
GameObject& instantiate(const Prefab& prefab, Vec3 position, Quat rotation) {
    return Runtime::current().instantiate(prefab, position, rotation);
}

void destroy(GameObject& object, float delaySeconds) { Runtime::current().destroy(object, delaySeconds); }

} // namespace engine
