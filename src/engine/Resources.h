#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Finds designer data under the assets folder.
class Resources {
public:
    // The assets folder: `override` if given, else $LONGDRAW_ASSETS, else `assets` beside the executable,
    // else the install prefix's share/longdraw/assets. Empty when none exists.
    static std::filesystem::path locateAssets(const std::filesystem::path& executable,
                                              const std::filesystem::path& override = {});

    explicit Resources(std::filesystem::path root) : folder(std::move(root)) {}
    const std::filesystem::path& root() const { return folder; }

    // A data asset by resource path: "Setting/GameSetting" is assets/Setting/GameSetting.json.
    // Empty when the file is missing; a file that is not JSON is a LoadError.
    std::optional<nlohmann::json> load(std::string_view resourcePath) const;

    // Every data asset directly in a resource folder ("Setting"), in name order, each with its resource
    // path; empty when the folder does not exist. Replaced assets are served as replaced.
    std::vector<std::pair<std::string, nlohmann::json>> loadAll(std::string_view folderPath) const;

    // Reads a JSON file under the assets folder; a missing or malformed file is a LoadError naming it.
    nlohmann::json readJson(const std::filesystem::path& relative) const;

    // Serves `resourcePath` from another file (a testers' settings asset, say). A file that is missing or
    // not JSON is a LoadError now, not at first use.
    void replace(std::string resourcePath, const std::filesystem::path& file);

private:
    std::filesystem::path folder;
    std::map<std::string, nlohmann::json, std::less<>> replaced;
};

} // namespace engine
