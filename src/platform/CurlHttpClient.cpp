#include "platform/CurlHttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <mutex>

namespace platform {

namespace {

struct Transfer {
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancelled = nullptr;
};

// A chunked reply announces no size, so the cap is kept here as well as by CURLOPT_MAXFILESIZE.
std::size_t keepBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.maxBodyBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

int keepGoing(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancelled->load() ? 1 : 0;
}

bool isLoopback(const std::string& host) {
    in_addr ip4{};
    if (inet_pton(AF_INET, host.c_str(), &ip4) == 1)
        return (ntohl(ip4.s_addr) >> 24) == 127;
    return host == "localhost" || host == "[::1]";
}

HttpReply fetch(const std::string& address, const std::string& protocol, const HttpLimits& limits,
                const std::atomic<bool>& cancelled) {
    HttpReply reply;
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl{curl_easy_init(), &curl_easy_cleanup};
    if (!curl) {
        reply.error = "Could not start an HTTP request";
        return reply;
    }
    Transfer transfer{
        .body = {}, .maxBodyBytes = limits.maxBodyBytes, .tooLarge = false, .cancelled = &cancelled};
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, protocol.c_str());
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits.certificateAuthorities.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, limits.certificateAuthorities.c_str());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, limits.requestTimeoutMs);
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, keepBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, keepGoing);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = curl_easy_perform(handle);
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        reply.error = "The reply is larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
    } else if (result != CURLE_OK) {
        reply.error = errorText[0] ? errorText : curl_easy_strerror(result);
    } else if (reply.status != 200) {
        reply.error = "HTTP " + std::to_string(reply.status);
    } else {
        reply.ok = true;
        reply.body = std::move(transfer.body);
    }
    return reply;
}

} // namespace

std::string allowedProtocol(const std::string& address, std::string& why) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url{curl_url(), &curl_url_cleanup};
    char* scheme = nullptr;
    char* host = nullptr;
    std::string allowed;
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK ||
        curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        curl_url_get(url.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        why = "Not a web address: " + address;
    } else if (std::string{scheme} == "https") {
        allowed = "https";
    } else if (std::string{scheme} == "http" && isLoopback(host)) {
        allowed = "http,https";
    } else {
        why = "Only https addresses are fetched: " + address;
    }
    curl_free(scheme);
    curl_free(host);
    return allowed;
}

CurlHttpClient::CurlHttpClient(HttpLimits chosen) : limits(std::move(chosen)) {}

CurlHttpClient::~CurlHttpClient() {
    cancelled->store(true);
    for (std::thread& worker : workers)
        worker.join();
    if (curlStarted)
        curl_global_cleanup();
}

Pending<HttpReply> CurlHttpClient::get(const std::string& address) {
    Pending<HttpReply> reply;
    std::string why;
    const std::string protocol = allowedProtocol(address, why);
    if (protocol.empty()) {
        HttpReply refused;
        refused.error = why;
        reply.complete(std::move(refused));
        return reply;
    }
    const std::lock_guard hold{workersLock};
    // At the first fetch, before its worker exists: starting TLS costs megabytes that a run without a
    // configuration to fetch never needs. libcurl counts the calls and cleans up once at the last.
    if (!curlStarted) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        curlStarted = true;
    }
    workers.emplace_back([reply, address, protocol, limits = limits, cancelled = cancelled] {
        reply.complete(fetch(address, protocol, limits, *cancelled));
    });
    return reply;
}

} // namespace platform
