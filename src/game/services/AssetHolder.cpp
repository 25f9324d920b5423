#include "game/services/AssetHolder.h"

#include "engine/GameObject.h"
#include "engine/LoadError.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

AssetHolder::~AssetHolder() {
    for (const auto& forget : forgetters)
        forget();
}

AssetHolder& AssetHolder::current() {
    engine::Runtime& runtime = engine::Runtime::current();
    if (engine::GameObject* object = runtime.find(typeId))
        if (auto* holder = object->getComponent<AssetHolder>())
            return *holder;
    engine::GameObject& object = runtime.createObject(std::string{typeId});
    object.dontDestroyOnLoad();
    return object.addComponent<AssetHolder>();
}

std::optional<nlohmann::json> AssetHolder::document(std::string_view resourcePath) {
    try {
        return engine::Runtime::current().resources().load(resourcePath);
    } catch (const engine::LoadError& error) {
        engine::log(error.what());
        return std::nullopt;
    }
}

void AssetHolder::onRelease(std::function<void()> forget) {
    current().forgetters.push_back(std::move(forget));
}
