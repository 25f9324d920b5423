#pragma once

#include "platform/Pending.h"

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

// Plain HTTP GETs that complete off the main thread while a routine waits for the reply.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual Pending<HttpReply> get(const std::string& address) = 0;
};

} // namespace platform
