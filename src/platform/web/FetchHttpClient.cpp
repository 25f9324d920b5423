/*
 * Performs GETs by handing each address to the page's fetch and matching the answer to its request
 * by number. get() checks the address, files the reply under a new number and starts the
 * JavaScript side, which enforces the time-outs and the size cap. That side reports once through
 * longdraw_fetch_done(), which takes the reply out of the shared table and completes it. The table
 * serves all clients, so each client keeps its own list of numbers for its destructor to abort.
 */
#include "platform/web/FetchHttpClient.h"

#include <algorithm>
#include <cctype>
#include <emscripten.h>
#include <map>

namespace platform {

namespace {

// Requests waiting for their reply, by the number the page knows them by.
std::map<int, Pending<HttpReply>>& inFlight() {
    static std::map<int, Pending<HttpReply>> requests;
    return requests;
}

// Shared by all clients, so two of them never file a request under the same number.
int nextRequest = 1;

// Expects a lower-case host without its port; an IPv6 host keeps its brackets.
bool isLoopback(const std::string& host) {
    if (host == "localhost" || host == "[::1]")
        return true;
    // 127.x.y.z, four numbers only.
    int parts = 0;
    std::size_t at = 0;
    while (at <= host.size()) {
        const std::size_t dot = std::min(host.find('.', at), host.size());
        const std::string part = host.substr(at, dot - at);
        // The length and digit tests come before std::stoi, which would throw on text without
        // digits or on a number too large for an int.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit) ||
            std::stoi(part) > 255 || (parts == 0 && part != "127"))
            return false;
        ++parts;
        at = dot + 1;
    }
    return parts == 4;
}

// Why the address may not be fetched; empty when it may.
std::string refusal(const std::string& address) {
    const std::size_t schemeEnd = address.find("://");
    const bool clean = std::none_of(address.begin(), address.end(),
                                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
    if (schemeEnd == std::string::npos || schemeEnd == 0 || !clean)
        return "Not a web address: " + address;
    std::string scheme = address.substr(0, schemeEnd);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), ::tolower);
    std::string authority = address.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t user = authority.rfind('@'); user != std::string::npos)
        authority = authority.substr(user + 1);
    // Cuts off the port: "[::1]:8080" gives "[::1]" and "localhost:8080" gives "localhost". With
    // no closing bracket, npos + 1 wraps to 0, so the host comes out empty and is refused below.
    const std::string host = authority.starts_with('[') ? authority.substr(0, authority.find(']') + 1)
                                                        : authority.substr(0, authority.find(':'));
    if (host.empty())
        return "Not a web address: " + address;
    std::string lowerHost = host;
    std::transform(lowerHost.begin(), lowerHost.end(), lowerHost.begin(), ::tolower);
    if (scheme == "https" || (scheme == "http" && isLoopback(lowerHost)))
        return {};
    return "Only https addresses are fetched: " + address;
}

} // namespace

} // namespace platform

extern "C" {

// The page's answer to request `id`: the body on success, else the reason.
EMSCRIPTEN_KEEPALIVE void longdraw_fetch_done(int id, int status, int ok, const char* body, int bodyBytes,
                                              const char* error) {
    auto& requests = platform::inFlight();
    const auto found = requests.find(id);
    // The number is gone once the request was answered or its client destroyed, so such an answer
    // is dropped.
    if (found == requests.end())
        return;
    // The copy shares its result with the one get() returned, so it can still be completed after
    // the table entry is erased.
    const platform::Pending<platform::HttpReply> pending = found->second;
    requests.erase(found);
    platform::HttpReply reply;
    reply.status = status;
    reply.ok = ok != 0;
    // The length is given because a body may contain zero bytes. The text is copied here, as the
    // page frees its buffers when this call returns.
    if (reply.ok)
        reply.body.assign(body, static_cast<std::size_t>(bodyBytes));
    else
        reply.error = error;
    pending.complete(std::move(reply));
}

} // extern "C"

// clang-format off
EM_JS(void, longdraw_fetch_start, (int id, const char* address, double connectMs, double requestMs,
                                   double maxBytes), {
    var url = UTF8ToString(address);
    var requests = Module.longdrawRequests = Module.longdrawRequests || {};
    var controller = new AbortController();
    var request = {controller: controller, cancelled: false};
    requests[id] = request;
    var why = "";
    var stop = function(reason) { why = reason; controller.abort(); };
    var whole = setTimeout(function() { stop("Timed out after " + requestMs + " ms"); }, requestMs);
    var connect = setTimeout(function() { stop("No reply within " + connectMs + " ms"); }, connectMs);
    var tooLarge = "The reply is larger than " + maxBytes + " bytes";
    var finish = function(status, ok, bytes, error) {
        // Both timers stop first, so neither can fire for a request that has ended.
        clearTimeout(whole);
        clearTimeout(connect);
        // A cancelled request has already left both tables, so nothing is reported for it.
        if (request.cancelled) return;
        delete requests[id];
        var length = bytes ? bytes.length : 0;
        // The extra byte keeps the allocation from being zero-sized when there is no body.
        var body = _malloc(length + 1);
        if (bytes) HEAPU8.set(bytes, body);
        var errorBytes = lengthBytesUTF8(error) + 1;
        var errorText = _malloc(errorBytes);
        stringToUTF8(error, errorText, errorBytes);
        _longdraw_fetch_done(id, status, ok ? 1 : 0, body, length, errorText);
        _free(body);
        _free(errorText);
    };
    (async function() {
        var status = 0;
        try {
            var response = await fetch(url, {redirect: "follow", credentials: "omit", cache: "no-store",
                                             signal: controller.signal});
            // The status and headers have arrived, so the connect limit is met; the whole-request
            // timer keeps running while the body is read.
            clearTimeout(connect);
            status = response.status;
            // Only a redirected reply is tested, which leaves a direct http reply from the
            // loopback host acceptable.
            if (response.redirected && !/^https:/i.test(response.url)) {
                controller.abort();
                return finish(status, false, null, "Redirected to an address other than https: " + response.url);
            }
            // An early exit for replies that declare their size. A missing header converts to 0
            // and passes, so the reading loop counts the bytes as well.
            if (Number(response.headers.get("content-length")) > maxBytes) {
                controller.abort();
                return finish(status, false, null, tooLarge);
            }
            if (status != 200) {
                controller.abort();
                return finish(status, false, null, "HTTP " + status);
            }
            var parts = [];
            var size = 0;
            var reader = response.body.getReader();
            for (;;) {
                var chunk = await reader.read();
                if (chunk.done) break;
                size += chunk.value.length;
                // Checked before the chunk is kept, so the stored parts never exceed the cap.
                if (size > maxBytes) {
                    controller.abort();
                    return finish(status, false, null, tooLarge);
                }
                parts.push(chunk.value);
            }
            // Joins the chunks in order: lengths 3 and 5 give an array of 8, filled at offsets 0
            // and 3.
            var all = new Uint8Array(size);
            var at = 0;
            parts.forEach(function(part) { all.set(part, at); at += part.length; });
            finish(status, true, all, "");
        } catch (e) {
            // An abort by a timer lands here with its reason in why, which takes precedence over
            // the exception's own message. The status is still 0 if no reply had started.
            finish(status, false, null, why || ("Could not fetch " + url + ": " + e.message));
        }
    })();
});

// The cancelled mark is set before the abort because aborting makes the pending fetch or read
// reject, and the resulting finish() must find the mark.
EM_JS(void, longdraw_fetch_abort, (int id), {
    var request = Module.longdrawRequests && Module.longdrawRequests[id];
    if (!request) return;
    request.cancelled = true;
    request.controller.abort();
    delete Module.longdrawRequests[id];
});
// clang-format on

namespace platform {

FetchHttpClient::FetchHttpClient(HttpLimits chosen) : limits(std::move(chosen)) {}

FetchHttpClient::~FetchHttpClient() {
    for (const int id : started) {
        // An erased entry means the request was still waiting, so only those are aborted; finished
        // ones have already left the table.
        if (inFlight().erase(id) > 0)
            longdraw_fetch_abort(id);
    }
}

Pending<HttpReply> FetchHttpClient::get(const std::string& address) {
    Pending<HttpReply> reply;
    // A refused address is answered before returning, with status 0 and the reason, and uses up no
    // number.
    if (std::string why = refusal(address); !why.empty()) {
        HttpReply refused;
        refused.error = std::move(why);
        reply.complete(std::move(refused));
        return reply;
    }
    const int id = nextRequest++;
    // Filed before the fetch starts, so the answer finds its entry.
    inFlight().emplace(id, reply);
    // Drops the numbers of finished requests, so the list does not grow with every get() over a
    // long run.
    std::erase_if(started, [](int old) { return !inFlight().contains(old); });
    started.push_back(id);
    longdraw_fetch_start(id, address.c_str(), static_cast<double>(limits.connectTimeoutMs),
                         static_cast<double>(limits.requestTimeoutMs),
                         static_cast<double>(limits.maxBodyBytes));
    return reply;
}

} // namespace platform
