#pragma once

#include "platform/HttpClient.h"

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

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

// GETs through libcurl, each on a worker thread of its own. Only https addresses are fetched, apart from
// http ones on the loopback host; peers and host names are verified, redirects lead only to https, and
// only a 200 reply with a body within the limit counts. The destructor cancels what is still running.
class CurlHttpClient : public HttpClient {
public:
    explicit CurlHttpClient(HttpLimits limits = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    Pending<HttpReply> get(const std::string& address) override;

private:
    HttpLimits limits;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    std::mutex workersLock;
    std::vector<std::thread> workers;
    // Guarded by workersLock.
    bool curlStarted = false;
};

// The protocols a request to `address` may use: "https", "http,https" for an http address on the loopback
// host, or empty when the address may not be fetched (with `why` saying so).
std::string allowedProtocol(const std::string& address, std::string& why);

} // namespace platform
