#pragma once

#include "platform/Pending.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

struct HttpReply {
    // A 200 reply whose body arrived whole. Anything else is a failure, explained by `error`.
    bool ok = false;
    // The status of the last reply; 0 when none came.
    long status = 0;
    std::string body;
    std::string error;
};

// What a request may take. The defaults are the game's; tests shorten the waits and name their own
// certificate authority.
struct HttpLimits {
    long connectTimeoutMs = 10'000;
    // The whole request, redirects included.
    long requestTimeoutMs = 30'000;
    std::size_t maxBodyBytes = 1 << 20;
    long maxRedirects = 3;
    // Trusted certificate authorities in place of the system's, when set.
    std::filesystem::path certificateAuthorities;
};

// Plain HTTP GETs that complete off the main thread while a routine waits for the reply.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual Pending<HttpReply> get(const std::string& address) = 0;
    // Whether a reply is still on its way over the network. Replies come in the wall clock's time, so a run
    // that steps its own time faster keeps to the wall's pace meanwhile.
    virtual bool awaitingReply() const { return false; }
};

} // namespace platform
