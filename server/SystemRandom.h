#pragma once

#include <cstdint>
#include <string>

namespace server {

// Values nobody can guess, drawn from the system's random source through OpenSSL (the kernel's getrandom
// underneath). Throws std::runtime_error when the source fails, which no caller is expected to survive.
std::string randomRoomCode(); // six letters A-Z
std::string randomHex32();    // 32 lowercase hex digits: player ids, tokens, match ids
std::uint32_t randomSeed();

} // namespace server
