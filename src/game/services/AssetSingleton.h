#pragma once

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/services/AssetHolder.h"

#include <algorithm>
#include <cctype>
#include <concepts>
#include <filesystem>
#include <string>
#include <string_view>

// Where AssetSingleton<T> looks for a class's asset: the class declares
//
//     static constexpr AssetSingletonAttribute assetSingleton{.Folder = "Setting"};
//
// Without it, or with a blank folder, every resource folder is searched.
struct AssetSingletonAttribute {
    std::string_view Folder;
};

template <class TAsset>
concept HasAssetSingletonAttribute = requires {
    { TAsset::assetSingleton } -> std::convertible_to<AssetSingletonAttribute>;
};

// The asset AssetSingleton<TAsset>::Instance loaded on one runtime, kept in that runtime's state.
template <class TAsset> struct AssetSingletonInstance { TAsset* instance = nullptr; };

// A designer-edited data asset loaded from the resources on first use, once per runtime:
//
//     class GameSetting : public AssetSingleton<GameSetting> { ... };
//     if (GameSetting* setting = GameSetting::Instance()) ...
//
// A file in the folder is a TAsset when its "type" key names `TAsset::assetType`, or, without the key,
// when the file is named after it. TAsset reads itself with `read(document, source)`.
template <class TAsset> class AssetSingleton {
public:
    // The asset, loaded on first use; null (with a log line) when the folder holds none, and the asking
    // operation stops.
    static TAsset* Instance();

protected:
    AssetSingleton() = default;

private:
    static TAsset* Load(std::string_view folder);
    static bool isAsset(std::string_view resourcePath, const nlohmann::json& document);
};

template <class TAsset> TAsset* AssetSingleton<TAsset>::Instance() {
    // The runtime's own: a second runtime alive at once loads and keeps its own asset.
    TAsset*& _instance = engine::Runtime::current().state<AssetSingletonInstance<TAsset>>().instance;
    if (_instance)
        return _instance;
    std::string_view folder;
    if constexpr (HasAssetSingletonAttribute<TAsset>)
        folder = TAsset::assetSingleton.Folder;
    if (std::all_of(folder.begin(), folder.end(),
                    [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
        folder = {};
    _instance = Load(folder);
    if (!_instance)
        engine::log("No " + std::string{TAsset::assetType} + " asset in the resources" +
                    (folder.empty() ? std::string{} : " folder \"" + std::string{folder} + "\""));
    return _instance;
}

template <class TAsset> TAsset* AssetSingleton<TAsset>::Load(std::string_view folder) {
    const engine::Resources& resources = engine::Runtime::current().resources();
    std::vector<std::string> folders{std::string{folder}};
    if (folder.empty()) {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(resources.root(), error))
            if (entry.is_directory())
                folders.push_back(std::filesystem::relative(entry.path(), resources.root()).generic_string());
    }
    for (const std::string& searched : folders) {
        std::vector<std::pair<std::string, nlohmann::json>> documents;
        try {
            documents = resources.loadAll(searched);
        } catch (const std::exception& error) {
            engine::log(error.what());
            continue;
        }
        for (const auto& [path, document] : documents)
            if (isAsset(path, document))
                return &AssetHolder::keep<TAsset>(path, document);
    }
    return nullptr;
}

template <class TAsset>
bool AssetSingleton<TAsset>::isAsset(std::string_view resourcePath, const nlohmann::json& document) {
    if (document.is_object() && document.contains("type"))
        return document["type"] == TAsset::assetType;
    return std::filesystem::path{resourcePath}.filename() == TAsset::assetType;
}
