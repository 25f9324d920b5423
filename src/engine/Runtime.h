#pragma once

#include "engine/Clock.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Lifecycle.h"
#include "engine/Math.h"
#include "engine/Registration.h"
#include "engine/Resources.h"
#include "engine/Roster.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/audio/SoundOutput.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/PointerRouter.h"

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

class AssetLibrary;
class Camera;
class SpriteRenderer;
namespace ui {
class Canvas;
class Text;
class UiRenderer;
} // namespace ui
class PhysicsWorld;
class Replays;
class Prefab;
class SceneLoader;
class SettingsStore;

// How far in from each edge of the game view something of the platform covers it (a banner ad), game-view
// pixels.
struct ScreenInsets {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// Something drawn once per frame, after the late hooks (the world, the UI, overlays). A drawer joins its
// runtime's drawers when made, after those made before it, and leaves them when destroyed, whichever of
// the two goes first; one destroyed while a frame is drawn (by another drawer, or by itself) is not drawn
// again, and one made meanwhile is drawn from the next frame on.
class FrameDrawer {
public:
    virtual ~FrameDrawer() = default;
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;
    virtual void draw() = 0;

protected:
    explicit FrameDrawer(Runtime& runtime);

private:
    Registration<FrameDrawer> entry;
};

// The runtime of one run of the game: the objects of the loaded scenes, the clock, input, physics,
// routines, sound, the random source, the game view's size, the settings store and the state the game
// keeps per run (state()). What the engine keeps lives here, so two runtimes in one process never see
// each other's objects or caches, and the game keeps its match state in state(). A runtime is made, stepped
// and destroyed on one thread; many may run in turn on one thread, or on several threads at once. The
// static helpers of the engine (Time, Input, destroy ...) use the current runtime of their thread: the one
// whose frame, scene load, instantiation or farewells run there now, else the newest made on that thread
// and alive.
class Runtime {
public:
    Runtime(Resources resources, SettingsStore& settings);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // This thread's current runtime; throws std::logic_error when there is none.
    static Runtime& current();
    // The same, or null when there is none.
    static Runtime* currentOrNull();

    ComponentRegistry& components() { return registry; }
    Clock& clock() { return time; }
    // This frame's input as the scene sees it: a press held since before the scene loaded is not seen,
    // down or up, so the tap that left one scene never lands in the next.
    const InputState& input() const { return seenInput; }
    PhysicsWorld& physics() { return *physicsWorld; }
    Scheduler& scheduler() { return routines; }
    SettingsStore& settings() { return *store; }
    // From now on settings() is `other`; a replay plays over a store of its own.
    void useSettings(SettingsStore& other) { store = &other; }
    Replays& replays() { return *replayDeck; }
    const Resources& resources() const { return assetFiles; }
    SoundOutput& sound() { return soundOutput; }
    std::mt19937_64& randomEngine() { return random; }
    // The slots that Refs to this run's objects resolve through.
    std::shared_ptr<const ObjectTable> objectTable() const { return objectSlots; }

    // This run's components switched on now, for its drawers and lookups.
    Roster<Camera>& cameras() { return cameraRoster; }
    const Roster<Camera>& cameras() const { return cameraRoster; }
    Roster<SpriteRenderer>& sprites() { return spriteRoster; }
    const Roster<SpriteRenderer>& sprites() const { return spriteRoster; }
    Roster<ui::Canvas>& canvases() { return canvasRoster; }
    const Roster<ui::Canvas>& canvases() const { return canvasRoster; }
    Roster<ui::Text>& texts() { return textRoster; }
    const Roster<ui::Text>& texts() const { return textRoster; }

    // The game view's size in pixels, 1280x720 until the world renderer sets it from its device.
    Vec2 screenSize() const { return viewSize; }
    void setScreenSize(Vec2 pixels) { viewSize = pixels; }
    // The edges of the game view that the platform covers now (ui::SafeArea keeps the UI clear of them).
    ScreenInsets screenInsets() const { return insets; }
    void setScreenInsets(ScreenInsets covered) { insets = covered; }
    // Counts every change made to a transform of this run, so followers (static colliders) can skip work
    // when nothing has moved.
    std::uint64_t transformChanges() const { return changes; }
    // Counts one more change and returns the new count.
    std::uint64_t countTransformChange() { return ++changes; }
    // The newest UI drawer alive on this run; null when there is none. A UI drawer registers itself here.
    ui::UiRenderer* uiDrawer() const { return uiDrawerList.newest(); }
    Registry<ui::UiRenderer>& uiDrawers() { return uiDrawerList; }
    // Turns this run's presses and releases into clicks.
    const ui::PointerRouter& pointerRouter() const { return router; }
    // Walks this run's UI with keys and controllers.
    const ui::FocusNavigator& focusNavigator() const { return navigator; }

    void setInputSource(InputSource* source) { inputSource = source; }
    void setAssetLibrary(AssetLibrary* library) { assets = library; }
    AssetLibrary* assetLibrary() const { return assets; }
    // Drawn in this order each frame; a FrameDrawer registers itself.
    Registry<FrameDrawer>& drawers() { return drawerList; }

    // The run's own instance of T, made on first ask and destroyed with the runtime, after its objects:
    // where the game keeps what belongs to one run (service instances, caches), never in a static.
    template <class T> T& state();

    // One frame that took `realSeconds` of wall time, in the order:
    // input and clicks, start, physics steps, update, routines, lateUpdate, drawing, end-of-frame routines,
    // removals and a pending scene load.
    void frame(double realSeconds);
    // Runs the drawers again over what the last frame left, and nothing else: for an app that skipped the
    // drawing of a frame and learnt within it that it needs the picture after all.
    void redraw();

    // The build list of scenes, from assets/scenes/build.json.
    const std::vector<std::string>& buildScenes() const { return buildList; }
    // Loads a scene at once, for the first scene of a run. Throws LoadError for bad data. Asked from a
    // hook (inside a frame or a scene load), it waits for the end of the frame like loadScene, because the
    // frame still holds the objects a load would free.
    void loadSceneNow(const std::string& name);
    // Loads a scene at the end of the current frame, by name or by build index. A scene that cannot load
    // then is an error line, and the game goes on with the old scene (started again if the bad one had
    // already taken it down).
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
    // Builds the template once, unwoken, and lets it go again, so that everything it names (templates
    // inside it, recursively; required fields) is known good before a copy is made; a fault is a LoadError
    // naming the template's file, object and field. Checked once per template and run.
    void checkTemplate(const Prefab& prefab);

    // Lookups see an object until its removal takes effect at the end of the frame. A name may be a path
    // from a root object ("Canvas/ResultPanel"); tags find only objects that are switched on.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findObjectsWithTag(std::string_view tag) const;
    std::size_t objectCount() const { return objects.size(); }

    // The window gained or lost focus; while a replay plays, the game hears the recorded focus instead.
    void applicationFocus(bool focused);
    // Tells the game's components of a focus change, bypassing the replays.
    void tellFocus(bool focused);

    // The game asks to end, as closing the window does; the app's loop ends after this frame and saves.
    void quit() { quitAsked = true; }
    bool quitRequested() const { return quitAsked; }

private:
    friend class GameObject;
    friend class Component;
    void drawAll();
    // seenInput from this frame's inputState.
    void seeInput();
    template <class Hook> void callEach(std::string_view name, Hook hook);
    // Calls the hook of every component of the list that is switched on now.
    template <class Hook>
    void callHook(HookList& list, std::string_view name, Hook hook, bool Component::*idle);
    void startPending();
    void stepPhysics();
    void removeDoomed();
    void destroyNow(GameObject& object);
    void applySceneLoad();
    void switchScene(const std::string& name);
    // Runs the loader's steps; on a load error the objects it made go again, unwoken.
    template <class Steps> void build(SceneLoader& loader, Steps steps);
    void discard(const std::vector<GameObject*>& unwoken);
    GameObject& instantiateAt(const Prefab& prefab, std::optional<std::pair<Vec3, Quat>> pose);
    void markDoomed(GameObject& object);

    Registration<Runtime> alive;
    // Before everything that holds objects, so it goes after them.
    std::shared_ptr<ObjectTable> objectSlots = std::make_shared<ObjectTable>();
    Clock time;
    Scheduler routines{time};
    Lifecycle lifecycle{routines};
    SoundOutput soundOutput{time};
    std::mt19937_64 random{std::random_device{}()};
    Roster<Camera> cameraRoster;
    Roster<SpriteRenderer> spriteRoster;
    Roster<ui::Canvas> canvasRoster;
    Roster<ui::Text> textRoster;
    Vec2 viewSize{1280, 720};
    ScreenInsets insets;
    std::uint64_t changes = 0;
    Registry<ui::UiRenderer> uiDrawerList;
    ui::PointerRouter router;
    ui::FocusNavigator navigator;
    ComponentRegistry registry;
    Resources assetFiles;
    SettingsStore* store;
    std::unique_ptr<PhysicsWorld> physicsWorld;
    std::unique_ptr<Replays> replayDeck;
    // As the source gave it (and a recording keeps it), and as the frame sees it.
    InputState inputState;
    InputState seenInput;
    // The pointer went down before the scene loaded, and has not been let go since.
    bool pressFromSceneBefore = false;
    bool firstFrameOfScene = false;
    InputSource* inputSource = nullptr;
    AssetLibrary* assets = nullptr;
    Registry<FrameDrawer> drawerList;
    // Per-run state by type; declared before the objects so it outlives them.
    std::map<std::type_index, std::shared_ptr<void>> runState;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::uint64_t objectsMade = 0;
    std::vector<GameObject*> delayedRemovals;
    bool anyDoomed = false;
    std::map<std::string, std::unique_ptr<Prefab>, std::less<>> prefabs;
    std::set<const Prefab*> checkedTemplates;
    // Under check now: a template that names itself, directly or further down, is checked once.
    std::set<const Prefab*> checkingTemplates;
    std::vector<std::string> buildList;
    std::string sceneName;
    std::optional<std::string> pendingScene;
    bool quitAsked = false;
    // Frames and scene loads under way; hooks run only inside one.
    int busy = 0;
};

template <class T> T& Runtime::state() {
    std::shared_ptr<void>& held = runState[std::type_index(typeid(T))];
    if (!held)
        held = std::make_shared<T>();
    return *static_cast<T*>(held.get());
}

// Makes a runtime current on this thread for its lifetime, and the one before current again after. Its
// frames, scene loads, instantiations and farewells hold one; so must code outside a frame that calls into
// the runtime's components (a referee throwing a launch), so that what they do lands in their own runtime.
class RuntimeScope {
public:
    explicit RuntimeScope(Runtime& runtime);
    ~RuntimeScope();
    RuntimeScope(const RuntimeScope&) = delete;
    RuntimeScope& operator=(const RuntimeScope&) = delete;

private:
    Runtime* previous;
};

// Static helpers on the current runtime, for component code.
GameObject& instantiate(const Prefab& prefab, Vec3 position, Quat rotation);
void destroy(GameObject& object, float delaySeconds = 0);

} // namespace engine
