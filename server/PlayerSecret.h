#pragma once

#include <string>
#include <string_view>

namespace server {

// What proves a player is the one its id names: a secret the server gives once with a new id and keeps only
// as a hash. 32 bytes from the system's random source nobody can guess, so a hash without salt or stretching
// is enough.
std::string newPlayerSecret();                         // 64 lowercase hex digits
std::string playerSecretHash(std::string_view secret); // SHA-256, 64 lowercase hex digits
// Compares in constant time, so the time of a refusal tells nothing about the hash.
bool secretMatches(std::string_view secret, std::string_view secretHash);

} // namespace server
