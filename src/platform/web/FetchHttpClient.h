#pragma once

#include "platform/HttpClient.h"

#include <vector>

namespace platform {

// GETs through the page's fetch, with the desktop client's rules: only https addresses (and http ones on
// the loopback host), only a 200 reply whose body fits the size cap counts, a reply must start within the
// connect time-out and end within the request time-out, and a redirect may lead only to https. The browser
// follows redirects itself and does not say how many there were, so maxRedirects is not applied here; a
// server of another origin must allow the page's with CORS headers. Nothing blocks: the reply completes
// between frames. The destructor aborts what is still running.
class FetchHttpClient : public HttpClient {
public:
    explicit FetchHttpClient(HttpLimits limits = {});
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    Pending<HttpReply> get(const std::string& address) override;

private:
    HttpLimits limits;
    // The requests this client started, to abort at the end.
    std::vector<int> started;
};

} // namespace platform
