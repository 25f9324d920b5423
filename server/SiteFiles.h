#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// The browser build's folder, served at "/".
class SiteFiles {
public:
    // Throws std::runtime_error when `folder` is not a folder.
    explicit SiteFiles(const std::filesystem::path& folder);

    struct File {
        std::filesystem::path path; // resolved, inside the folder
        std::string type;           // its Content-Type
    };
    // The regular file a request's target names ("/" is index.html; the query is ignored), or nothing for a
    // target that leaves the folder (a ".." or a link out), one that is not percent-encoded right, or one
    // that names nothing or no regular file.
    std::optional<File> find(std::string_view target) const;

private:
    std::filesystem::path root;
};

} // namespace server
