#pragma once

#include "engine/AppName.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Finds designer data under the assets folder.
class Resources {
public:
    // The assets folder: `override` if given, else $NAME_ASSETS, else `assets` beside the executable, else
    // the install prefix's share/NAME/assets, NAME being the app's. Empty when none exists.
    static std::filesystem::path locateAssets(const std::filesystem::path& executable, const AppName& app,
                                              const std::filesystem::path& override = {});

    explicit Resources(std::filesystem::path root);
    Resources(Resources&&) noexcept;
    Resources& operator=(Resources&&) noexcept;
    ~Resources();
    const std::filesystem::path& root() const { return folder; }

    // A data asset by resource path: "Setting/GameSetting" is assets/Setting/GameSetting.json.
    // Empty when nothing is at the path; a file that is not JSON, or anything there that is not a regular
    // file (a FIFO, a folder), is a LoadError.
    std::optional<nlohmann::json> load(std::string_view resourcePath) const;

    // Every data asset directly in a resource folder ("Setting"), in name order, each with its resource
    // path; empty when the folder does not exist. Replaced assets are served as replaced.
    std::vector<std::pair<std::string, nlohmann::json>> loadAll(std::string_view folderPath) const;

    // Reads a JSON file under the assets folder (see parseDataJson); a missing or malformed file, or one
    // that is not a regular file, is a LoadError naming it. The read never waits on a FIFO.
    nlohmann::json readJson(const std::filesystem::path& relative) const;

    // Serves `resourcePath` from another file (a testers' settings asset, say). A file that is missing or
    // not JSON is a LoadError now, not at first use.
    void replace(std::string resourcePath, const std::filesystem::path& file);
    // Serves `resourcePath` ("scenes/Game", say) as the given data from now on.
    void replaceData(std::string resourcePath, nlohmann::json data);

    // A font file the UI tries before ASSETS/fonts and the system's (the app may read it from $NAME_FONT).
    const std::filesystem::path& font() const { return fontFile; }
    void setFont(std::filesystem::path file) { fontFile = std::move(file); }

    // The compiled message catalogs (LANGUAGE/longdraw.mo): `locale` beside the assets folder unless set.
    const std::filesystem::path& catalogs() const { return catalogFolder; }
    void setCatalogs(std::filesystem::path where) { catalogFolder = std::move(where); }

private:
    std::filesystem::path folder;
    // Kept out of line so that naming Resources does not pull in the whole JSON library.
    struct Replaced;
    std::unique_ptr<Replaced> replaced;
    std::filesystem::path fontFile;
    std::filesystem::path catalogFolder;
};

} // namespace engine
