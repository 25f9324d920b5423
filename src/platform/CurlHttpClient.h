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
    bool awaitingReply() const override { return *inFlight > 0; }

private:
    HttpLimits limits;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    // Requests whose worker has not finished.
    std::shared_ptr<std::atomic<int>> inFlight = std::make_shared<std::atomic<int>>(0);
    std::mutex workersLock;
    std::vector<std::thread> workers;
    // Guarded by workersLock.
    bool curlStarted = false;
};

// The protocols a request to `address` may use: "https", "http,https" for an http address on the loopback
// host, or empty when the address may not be fetched (with `why` saying so).
std::string allowedProtocol(const std::string& address, std::string& why);

} // namespace platform
