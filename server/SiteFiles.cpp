#include "SiteFiles.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace server {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 10> contentTypes{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".data", "application/octet-stream"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".json", "application/json"},
    {".css", "text/css; charset=utf-8"},
    {".ico", "image/x-icon"},
}};

std::string typeOf(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    for (const auto& [known, type] : contentTypes)
        if (extension == known)
            return std::string{type};
    return "application/octet-stream";
}

int hexValue(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            decoded += text[at];
            continue;
        }
        if (at + 2 >= text.size())
            return std::nullopt;
        const int high = hexValue(text[at + 1]), low = hexValue(text[at + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        at += 2;
    }
    return decoded;
}

bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const auto relative = file.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

SiteFiles::SiteFiles(const std::filesystem::path& folder) {
    std::error_code error;
    root = std::filesystem::canonical(folder, error);
    if (error || !std::filesystem::is_directory(root))
        throw std::runtime_error("--site: " + folder.string() + " is not a folder");
}

std::optional<SiteFiles::File> SiteFiles::find(std::string_view target) const {
    const std::string_view path = target.substr(0, target.find('?'));
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    auto decoded = percentDecoded(path);
    if (!decoded || decoded->find('\0') != std::string::npos || decoded->find('\\') != std::string::npos)
        return std::nullopt;
    if (decoded->back() == '/')
        *decoded += "index.html";
    const std::filesystem::path named{decoded->substr(1)};
    for (const auto& part : named)
        if (part == "..")
            return std::nullopt;
    std::error_code error;
    // Resolving every link keeps a link inside the site from reaching outside it.
    const auto real = std::filesystem::canonical(root / named, error);
    if (error || !isInside(real, root) || !std::filesystem::is_regular_file(real, error))
        return std::nullopt;
    return File{real, typeOf(real)};
}

} // namespace server
