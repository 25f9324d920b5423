#pragma once

#include "engine/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Keeps the data assets that one runtime has loaded: each resource path is read once and every asker
// gets that same asset. The holder's object survives scene loads and goes with its runtime, taking the
// assets with it; whoever kept a pointer to one is told first.
class AssetHolder : public engine::Component {
public:
    static constexpr std::string_view typeId = "AssetHolder";
    std::string_view typeName() const override { return typeId; }
    ~AssetHolder() override;

    // The asset stored at `resourcePath` as TAsset, read by `TAsset::read(document, source)` on first
    // use; null when no asset lies there.
    template <class TAsset> static TAsset* load(std::string_view resourcePath);
    // The same, for a document already read from `resourcePath`.
    template <class TAsset>
    static TAsset& keep(std::string_view resourcePath, const nlohmann::json& document);
    // Runs `forget` when the current runtime's assets go.
    static void onRelease(std::function<void()> forget);

private:
    static AssetHolder& current();
    static std::optional<nlohmann::json> document(std::string_view resourcePath);

    std::map<std::string, std::shared_ptr<void>, std::less<>> assets;
    std::vector<std::function<void()>> forgetters;
};

template <class TAsset> TAsset* AssetHolder::load(std::string_view resourcePath) {
    if (const auto held = current().assets.find(resourcePath); held != current().assets.end())
        return static_cast<TAsset*>(held->second.get());
    const std::optional<nlohmann::json> found = document(resourcePath);
    return found ? &keep<TAsset>(resourcePath, *found) : nullptr;
}

template <class TAsset>
TAsset& AssetHolder::keep(std::string_view resourcePath, const nlohmann::json& document) {
    auto& assets = current().assets;
    if (const auto held = assets.find(resourcePath); held != assets.end())
        return *static_cast<TAsset*>(held->second.get());
    auto asset = std::make_shared<TAsset>();
    asset->read(document, resourcePath);
    TAsset& kept = *asset;
    assets.emplace(std::string{resourcePath}, std::move(asset));
    return kept;
}
