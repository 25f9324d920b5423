#pragma once

#include <chrono>
#include <cstdint>

namespace server {

// Now, in whole seconds since 1970: how the store keeps every time, alike on both engines.
inline std::int64_t unixSecondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace server
