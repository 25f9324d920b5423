#pragma once

#include "SqlConnection.h"

namespace server {

// The schema's newest version: what migrate brings a database to by default.
int latestSchemaVersion();

// The version a database is at (0 for an empty one).
int schemaVersion(SqlConnection& connection);

// Applies, in order and one transaction each, the migrations the database lacks up to `targetVersion`, so a
// database made by an older server is brought up to date. Throws std::runtime_error when the database is
// newer than this server.
void migrate(SqlConnection& connection, int targetVersion = latestSchemaVersion());

} // namespace server
