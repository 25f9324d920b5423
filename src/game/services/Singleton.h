#pragma once

#include "engine/GameObject.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <concepts>
#include <stdexcept>
#include <string>
#include <vector>

// How Singleton<T> treats a class: it declares
//
//     static constexpr MonoSingletonAttribute monoSingleton{.IsAutoCreate = true, .IsDontDestroy = true};
//
// A class without it is made on first use and goes with its scene.
struct MonoSingletonAttribute {
    // With no live instance, Instance makes one; without, it looks for one in the loaded scenes.
    bool IsAutoCreate = false;
    // The instance's object survives scene loads.
    bool IsDontDestroy = false;
};

template <class TMono>
concept HasMonoSingletonAttribute = requires {
    { TMono::monoSingleton } -> std::convertible_to<MonoSingletonAttribute>;
};

// The instance Singleton<TMono>::Instance handed out on one runtime, kept in that runtime's state.
template <class TMono> struct SingletonInstance { engine::Ref<TMono> instance; };

// A service component that exists at most once per runtime and makes itself on first use:
//
//     class AdManager : public Singleton<AdManager> { ... };
//     AdManager::Instance().ShowInterstitial();
//
// TMono names itself with `typeId` like every component; its object is named after it.
template <class TMono> class Singleton : public engine::Component {
public:
    // The one live TMono of the current runtime, made (or found) when there is none. Made, its awake hook
    // has run by the time this returns. Each runtime keeps its own, so two runtimes alive at once each have
    // theirs. Throws std::logic_error when auto-creation is off and the loaded scenes hold none.
    static TMono& Instance();

protected:
    Singleton() { made().push_back(this); }
    ~Singleton() override { std::erase(made(), this); }

private:
    static TMono* Create();
    static TMono* Find();
    static bool live(const Singleton* candidate) {
        return candidate && &candidate->gameObject().runtime() == &engine::Runtime::current();
    }
    // Every TMono that exists on this thread, in any of its runtimes, so Find can look for one without
    // walking the scene. Each takes itself off as it goes, so the list never names a freed one.
    static std::vector<Singleton*>& made() {
        thread_local std::vector<Singleton*> all;
        return all;
    }
};

template <class TMono> TMono& Singleton<TMono>::Instance() {
    // Set only here; a handle, so the instance is gone with its object.
    engine::Ref<TMono>& _instance = engine::Runtime::current().state<SingletonInstance<TMono>>().instance;
    if (TMono* live = _instance.get())
        return *live;
    if constexpr (HasMonoSingletonAttribute<TMono>) {
        constexpr MonoSingletonAttribute attribute = TMono::monoSingleton;
        TMono& made = attribute.IsAutoCreate ? *Create() : *Find();
        _instance = made;
        if (attribute.IsDontDestroy)
            made.gameObject().dontDestroyOnLoad();
        return made;
    }
    TMono& made = *Create();
    _instance = made;
    return made;
}

template <class TMono> TMono* Singleton<TMono>::Create() {
    engine::GameObject& object = engine::Runtime::current().createObject(std::string{TMono::typeId});
    return &object.addComponent<TMono>();
}

template <class TMono> TMono* Singleton<TMono>::Find() {
    const std::vector<Singleton*>& all = made();
    const auto found = std::find_if(all.begin(), all.end(), [](const Singleton* candidate) {
        return live(candidate) && candidate->gameObject().activeInHierarchy();
    });
    if (found == all.end())
        throw std::logic_error("no " + std::string{TMono::typeId} + " in the loaded scenes");
    return static_cast<TMono*>(*found);
}
