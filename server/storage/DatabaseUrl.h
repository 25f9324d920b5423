#pragma once

#include "SqlConnection.h"

#include <filesystem>
#include <memory>
#include <string>

namespace server {

// The URL as it may appear in a message or a log: any password (in the user part or a `password=` parameter)
// left out.
std::string redactedUrl(const std::string& url);

// Connects to the database a --database URL names, without touching its schema: "" = `longdraw.sqlite3` in
// `dataFolder` (made if missing), "sqlite:PATH", "postgresql://..." or "postgres://...". Throws
// std::runtime_error with a one-line message naming the database (never its password) when it cannot.
std::unique_ptr<SqlConnection> openConnection(const std::string& url,
                                              const std::filesystem::path& dataFolder);

// A database's message on one line, with `secret` (when not empty) blanked out wherever it appears.
std::string oneLineMessage(const std::string& message, const std::string& secret = {});

} // namespace server
