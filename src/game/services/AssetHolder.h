#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

// The data assets that one runtime has loaded, kept in that runtime's state: each asset is read once per
// type and resource path, and every asker of that type and path gets that same asset. One path asked for
// as two types gives two assets, each read by its own type. The assets live as long as their runtime,
// past its last object, so a pointer to one is good for the whole run.
class AssetHolder {
public:
    // The asset stored at `resourcePath` as TAsset, read by `TAsset::read(document, source)` on first
    // use; null when no asset lies there.
    template <class TAsset> static TAsset* load(std::string_view resourcePath);
    // The same, for a document already read from `resourcePath`.
    template <class TAsset>
    static TAsset& keep(std::string_view resourcePath, const nlohmann::json& document);

private:
    using Key = std::pair<std::type_index, std::string>;
    static AssetHolder& current();
    static std::optional<nlohmann::json> document(std::string_view resourcePath);
    template <class TAsset> std::shared_ptr<void>* held(std::string_view resourcePath);

    std::map<Key, std::shared_ptr<void>> assets;
};

template <class TAsset> std::shared_ptr<void>* AssetHolder::held(std::string_view resourcePath) {
    const auto found = assets.find(Key{std::type_index(typeid(TAsset)), std::string{resourcePath}});
    return found == assets.end() ? nullptr : &found->second;
}

template <class TAsset> TAsset* AssetHolder::load(std::string_view resourcePath) {
    if (std::shared_ptr<void>* asset = current().held<TAsset>(resourcePath))
        return static_cast<TAsset*>(asset->get());
    const std::optional<nlohmann::json> found = document(resourcePath);
    return found ? &keep<TAsset>(resourcePath, *found) : nullptr;
}

template <class TAsset>
TAsset& AssetHolder::keep(std::string_view resourcePath, const nlohmann::json& document) {
    AssetHolder& holder = current();
    if (std::shared_ptr<void>* asset = holder.held<TAsset>(resourcePath))
        return *static_cast<TAsset*>(asset->get());
    auto asset = std::make_shared<TAsset>();
    asset->read(document, resourcePath);
    TAsset& kept = *asset;
    holder.assets.emplace(Key{std::type_index(typeid(TAsset)), std::string{resourcePath}}, std::move(asset));
    return kept;
}
