/*
 * Fetches web addresses through libcurl functions looked up at run time, with one blocking
 * transfer per worker thread. get() first has allowedProtocol judge the address; a refusal is
 * answered at once, and otherwise a worker runs fetch and completes the reply. Client and workers
 * share a cancel flag and a count of running requests, both owned jointly, so a worker needs
 * nothing else of the client. Destruction must raise the flag, join the workers and only then undo
 * libcurl's global start.
 */
#include "platform/CurlHttpClient.h"

#include "engine/OnDemandLibrary.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <mutex>
#include <optional>

namespace platform {

namespace {

// The libcurl functions the client calls, from the library opened at the first address checked.
struct Curl {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_global_cleanup) globalCleanup = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_free) free = nullptr;
};

// Null, with `why`, when libcurl cannot be loaded; then nothing is fetched. Loaded once per process, the
// first time from whichever thread asks (a function-local static is made once).
const Curl* curl(std::string& why) {
    // Declared before `loaded`, whose initializer looks the functions up in it; being static, it
    // needs no capture in the lambda.
    static engine::OnDemandLibrary library{LONGDRAW_CURL_LIBRARY};
    static const std::optional<Curl> loaded = []() -> std::optional<Curl> {
        Curl api;
        // The chain stops at the first name not found, and a partly filled table is never handed
        // out.
        const bool all =
            library.find(api.globalInit, "curl_global_init") &&
            library.find(api.globalCleanup, "curl_global_cleanup") &&
            library.find(api.easyInit, "curl_easy_init") &&
            library.find(api.easyCleanup, "curl_easy_cleanup") &&
            library.find(api.easySetopt, "curl_easy_setopt") &&
            library.find(api.easyPerform, "curl_easy_perform") &&
            library.find(api.easyGetinfo, "curl_easy_getinfo") &&
            library.find(api.easyStrerror, "curl_easy_strerror") && library.find(api.url, "curl_url") &&
            library.find(api.urlCleanup, "curl_url_cleanup") && library.find(api.urlSet, "curl_url_set") &&
            library.find(api.urlGet, "curl_url_get") && library.find(api.free, "curl_free");
        return all ? std::optional<Curl>{api} : std::nullopt;
    }();
    // The outcome of the first attempt is remembered, so later calls do not try again but still
    // get the reason in `why`.
    if (!loaded)
        why = "Cannot fetch: " + library.problem();
    return loaded ? &*loaded : nullptr;
}

// One request's state, handed to the libcurl callbacks as their user pointer.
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
    // With a limit of 1000 and 900 bytes kept, a chunk of 100 still fits and one of 101 is
    // refused. Returning fewer bytes than were offered makes libcurl abort the transfer.
    if (transfer.body.size() + bytes > transfer.maxBodyBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// libcurl calls this repeatedly during a transfer, also while no data arrives; a nonzero answer
// aborts it. Cancelling therefore takes effect at the next call, not instantly.
int keepGoing(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancelled->load() ? 1 : 0;
}

bool isLoopback(const std::string& host) {
    in_addr ip4{};
    if (inet_pton(AF_INET, host.c_str(), &ip4) == 1)
        return (ntohl(ip4.s_addr) >> 24) == 127;
    // libcurl's URL parser returns an IPv6 host with its brackets, hence their place here.
    return host == "localhost" || host == "[::1]";
}

HttpReply fetch(const Curl& api, const std::string& address, const std::string& protocol,
                const HttpLimits& limits, const std::atomic<bool>& cancelled) {
    HttpReply reply;
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl{api.easyInit(), api.easyCleanup};
    if (!curl) {
        reply.error = "Could not start an HTTP request";
        return reply;
    }
    // libcurl is given only pointers to this and to errorText, so both must stay in place while
    // easyPerform runs.
    Transfer transfer{
        .body = {}, .maxBodyBytes = limits.maxBodyBytes, .tooLarge = false, .cancelled = &cancelled};
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    api.easySetopt(handle, CURLOPT_URL, address.c_str());
    // The L suffixes matter: curl_easy_setopt is variadic and reads these values as long, so a
    // plain int would be misread where the two differ in size.
    api.easySetopt(handle, CURLOPT_HTTPGET, 1L);
    // Without this libcurl may use signals for its timeouts, which does not work with several
    // threads.
    api.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Governs the first address only; a loopback http request that is redirected must go on over
    // https.
    api.easySetopt(handle, CURLOPT_PROTOCOLS_STR, protocol.c_str());
    api.easySetopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    api.easySetopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    api.easySetopt(handle, CURLOPT_MAXREDIRS, limits.maxRedirects);
    api.easySetopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easySetopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // With none given, libcurl keeps its own default authorities.
    if (!limits.certificateAuthorities.empty())
        api.easySetopt(handle, CURLOPT_CAINFO, limits.certificateAuthorities.c_str());
    api.easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    api.easySetopt(handle, CURLOPT_TIMEOUT_MS, limits.requestTimeoutMs);
    // Turns an announced oversize away before its body is read. A limit of 0 means no limit to
    // libcurl here, but keepBody would still refuse the first byte.
    api.easySetopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    api.easySetopt(handle, CURLOPT_WRITEFUNCTION, keepBody);
    api.easySetopt(handle, CURLOPT_WRITEDATA, &transfer);
    // Progress reports are off by default; without this line keepGoing would never run and
    // cancelling would have no effect.
    api.easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
    api.easySetopt(handle, CURLOPT_XFERINFOFUNCTION, keepGoing);
    api.easySetopt(handle, CURLOPT_XFERINFODATA, &transfer);
    api.easySetopt(handle, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = api.easyPerform(handle);
    // After redirects this is the last response's code; it is 0 when no response came.
    api.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
    // Tested before the general failure, because keepBody's refusal reaches us only as a write
    // error whose text would hide the real cause.
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        reply.error = "The reply is larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
    } else if (result != CURLE_OK) {
        reply.error = errorText[0] ? errorText : api.easyStrerror(result);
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
    const Curl* api = curl(why);
    if (!api)
        return {};
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url{api->url(), api->urlCleanup};
    // Both start as null because the chain below may stop before either is set, and curl_free
    // accepts null.
    char* scheme = nullptr;
    char* host = nullptr;
    std::string allowed;
    // No flags are passed, so an address without a scheme, such as example.com, is refused rather
    // than completed by a guess.
    if (!url || api->urlSet(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK ||
        api->urlGet(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        api->urlGet(url.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        why = "Not a web address: " + address;
    } else if (std::string{scheme} == "https") {
        allowed = "https";
    } else if (std::string{scheme} == "http" && isLoopback(host)) {
        allowed = "http,https";
    } else {
        why = "Only https addresses are fetched: " + address;
    }
    api->free(scheme);
    api->free(host);
    return allowed;
}

CurlHttpClient::CurlHttpClient(HttpLimits chosen) : limits(std::move(chosen)) {}

CurlHttpClient::~CurlHttpClient() {
    // Raised before joining, so that running transfers abort instead of lasting until their
    // timeouts.
    cancelled->store(true);
    for (std::thread& worker : workers)
        worker.join();
    if (curlStarted) {
        std::string loaded;
        // Cannot be null: curlStarted is set only after libcurl was loaded.
        curl(loaded)->globalCleanup();
    }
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
    // allowedProtocol has loaded libcurl.
    const Curl& api = *curl(why);
    if (!curlStarted) {
        api.globalInit(CURL_GLOBAL_DEFAULT);
        curlStarted = true;
    }
    // Counted before the thread exists and taken off after the reply is completed, so
    // awaitingReply() does not turn false while this reply is still due.
    ++*inFlight;
    workers.emplace_back(
        [&api, reply, address, protocol, limits = limits, cancelled = cancelled, inFlight = inFlight] {
            reply.complete(fetch(api, address, protocol, limits, *cancelled));
            --*inFlight;
        });
    return reply;
}

} // namespace platform
