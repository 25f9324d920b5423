#include "engine/Resources.h"

#include "engine/AtomicFile.h"
#include "engine/DataJson.h"
#include "engine/LoadError.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Far beyond any scene; a file this large is a mistake, not a level.
constexpr std::size_t maxDataFileBytes = 64u << 20;
} // namespace

struct Resources::Replaced {
    std::map<std::string, nlohmann::json, std::less<>> assets;
};

Resources::Resources(fs::path root)
    : folder(std::move(root)), replaced(std::make_unique<Replaced>()),
      // Beside the folder as named, not as a link resolves: the build tree links its assets.
      catalogFolder((folder / ".." / "locale").lexically_normal()) {}
Resources::Resources(Resources&&) noexcept = default;
Resources& Resources::operator=(Resources&&) noexcept = default;
Resources::~Resources() = default;

fs::path Resources::locateAssets(const fs::path& executable, const AppName& app, const fs::path& override) {
    if (!override.empty())
        return fs::is_directory(override) ? override : fs::path{};
    // An empty variable counts as unset. One that names no folder ends the search with an empty
    // path instead of falling through to the installed places.
    if (const char* variable = std::getenv(app.variable("ASSETS").c_str()); variable && *variable)
        return fs::is_directory(variable) ? fs::path{variable} : fs::path{};
    std::error_code ignored;
    const fs::path folder = fs::weakly_canonical(executable, ignored).parent_path();
    for (const fs::path& candidate :
         {folder / "assets", folder.parent_path() / "share" / app.name / "assets"})
        if (fs::is_directory(candidate))
            return candidate;
    return {};
}

std::optional<nlohmann::json> Resources::load(std::string_view resourcePath) const {
    if (const auto found = replaced->assets.find(resourcePath); found != replaced->assets.end())
        return found->second;
    // concat adds to the text, where replace_extension would cut at a dot: "Setting/v1.2" becomes
    // "Setting/v1.2.json".
    const fs::path relative = fs::path{resourcePath}.concat(".json");
    // Anything there that is not a regular file is an error, not a missing asset.
    std::error_code missing;
    if (!fs::exists(folder / relative, missing))
        return std::nullopt;
    return readJson(relative);
}

std::vector<std::pair<std::string, nlohmann::json>> Resources::loadAll(std::string_view folderPath) const {
    std::vector<std::string> paths;
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / folderPath, missing))
        if (entry.path().extension() == ".json")
            paths.push_back((fs::path{folderPath} / entry.path().stem()).generic_string());
    // Directory order is unspecified, so sorting makes the result the same on every machine.
    std::sort(paths.begin(), paths.end());
    std::vector<std::pair<std::string, nlohmann::json>> assets;
    for (const std::string& path : paths)
        if (auto asset = load(path)) // a link to nothing is no asset
            assets.emplace_back(path, std::move(*asset));
    return assets;
}

void Resources::replace(std::string resourcePath, const fs::path& file) {
    // The right side is evaluated first, so a LoadError leaves the table as it was. A relative
    // `file` is taken from the working directory, not the assets folder.
    replaced->assets[std::move(resourcePath)] = readJson(fs::absolute(file));
}

void Resources::replaceData(std::string resourcePath, nlohmann::json data) {
    replaced->assets[std::move(resourcePath)] = std::move(data);
}

nlohmann::json Resources::readJson(const fs::path& relative) const {
    // An absolute path stays as it is: operator/ drops the folder.
    const fs::path path = folder / relative;
    ReadProblem problem;
    const std::optional<std::string> text = readRegularFile(path, problem, maxDataFileBytes);
    if (!text)
        throw LoadError(path.string() + ": " + problem.text);
    return parseDataJson(*text, path.string());
}

} // namespace engine
