#include "DatabaseUrl.h"

#include "PostgresConnection.h"
#include "SqliteConnection.h"

#include <cctype>
#include <stdexcept>

namespace server {

namespace {

constexpr std::string_view sqlitePrefix = "sqlite:";
constexpr std::string_view defaultSqliteFile = "longdraw.sqlite3";
// A server that cannot reach its database says so soon instead of waiting for the system's TCP timeout.
constexpr std::string_view postgresConnectTimeout = "connect_timeout=10";

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool isPostgresUrl(std::string_view url) {
    return startsWith(url, "postgresql://") || startsWith(url, "postgres://");
}

// Where the user part of "scheme://user:password@host/..." is, as [begin, end) of the whole "user:password".
struct UserPart {
    std::size_t begin = std::string::npos;
    std::size_t end = std::string::npos;
};

UserPart userPartOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return {};
    const std::size_t begin = scheme + 3;
    const std::size_t authorityEnd = std::min(url.find_first_of("/?#", begin), url.size());
    const std::size_t at = url.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
    if (at == std::string::npos || at < begin)
        return {};
    return {begin, at};
}

// The password in the URL as written (percent-encoded or not), to blank it out of messages that quote it.
std::string passwordOf(const std::string& url) {
    const UserPart user = userPartOf(url);
    if (user.begin != std::string::npos) {
        const std::size_t colon = url.find(':', user.begin);
        if (colon < user.end)
            return url.substr(colon + 1, user.end - colon - 1);
    }
    const std::size_t parameter = url.find("password=");
    if (parameter != std::string::npos) {
        const std::size_t begin = parameter + std::string_view{"password="}.size();
        return url.substr(begin, url.find('&', begin) - begin);
    }
    return {};
}

std::string withoutPasswordParameter(std::string url) {
    const std::size_t query = url.find('?');
    if (query == std::string::npos)
        return url;
    std::string kept = url.substr(0, query);
    char separator = '?';
    std::size_t begin = query + 1;
    while (begin <= url.size()) {
        const std::size_t end = std::min(url.find('&', begin), url.size());
        const std::string parameter = url.substr(begin, end - begin);
        if (!parameter.empty() && !startsWith(parameter, "password=")) {
            kept += separator + parameter;
            separator = '&';
        }
        begin = end + 1;
    }
    return kept;
}

std::string withConnectTimeout(const std::string& url) {
    if (url.find("connect_timeout=") != std::string::npos)
        return url;
    return url + (url.find('?') == std::string::npos ? '?' : '&') + std::string{postgresConnectTimeout};
}

} // namespace

std::string redactedUrl(const std::string& url) {
    std::string redacted = url;
    const UserPart user = userPartOf(redacted);
    if (user.begin != std::string::npos) {
        const std::size_t colon = redacted.find(':', user.begin);
        if (colon < user.end)
            redacted.erase(colon, user.end - colon);
    }
    return withoutPasswordParameter(redacted);
}

std::string oneLineMessage(const std::string& message, const std::string& secret) {
    std::string line;
    for (const char character : message) {
        const bool space = std::isspace(static_cast<unsigned char>(character));
        if (space && (line.empty() || line.back() == ' '))
            continue;
        line += space ? ' ' : character;
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    if (!secret.empty())
        for (std::size_t found = line.find(secret); found != std::string::npos;
             found = line.find(secret, found))
            line.replace(found, secret.size(), "***");
    return line;
}

std::unique_ptr<SqlConnection> openConnection(const std::string& url,
                                              const std::filesystem::path& dataFolder) {
    std::string named = redactedUrl(url);
    try {
        if (isPostgresUrl(url))
            return std::make_unique<PostgresConnection>(withConnectTimeout(url), named);
        std::filesystem::path file;
        if (url.empty())
            file = dataFolder / defaultSqliteFile;
        else if (startsWith(url, sqlitePrefix) && url.size() > sqlitePrefix.size())
            file = url.substr(sqlitePrefix.size());
        else
            throw std::runtime_error(
                "not a database URL this server knows: use sqlite:PATH or postgresql://...");
        named = file.string();
        if (url.empty())
            std::filesystem::create_directories(dataFolder);
        return std::make_unique<SqliteConnection>(file);
    } catch (const std::exception& error) {
        throw std::runtime_error("cannot open the database " + named + ": " +
                                 oneLineMessage(error.what(), passwordOf(url)));
    }
}

} // namespace server
