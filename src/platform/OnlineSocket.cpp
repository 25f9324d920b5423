#include "platform/OnlineSocket.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform {

namespace {

// The cast matters because isalnum is undefined for negative values, which bytes above 127 become
// where char is signed.
bool hostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

} // namespace

std::optional<SocketUrl> parseSocketUrl(const std::string& url, std::string& why) {
    SocketUrl parsed;
    std::string rest;
    if (url.starts_with("ws://")) {
        rest = url.substr(5);
    } else if (url.starts_with("wss://")) {
        parsed.secure = true;
        rest = url.substr(6);
    } else {
        why = "\"" + url + "\" is not a ws:// or wss:// address";
        return std::nullopt;
    }
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; })) {
        why = "the address has a space or a control character in it";
        return std::nullopt;
    }
    if (rest.find('#') != std::string::npos) {
        why = "the address has a fragment (#...)";
        return std::nullopt;
    }
    // A query may follow the host without a slash, so either character ends the authority. With
    // neither, pathStart is npos and the whole rest is the authority.
    const std::size_t pathStart = rest.find_first_of("/?");
    std::string authority = rest.substr(0, pathStart);
    if (pathStart != std::string::npos)
        parsed.target = rest[pathStart] == '/' ? rest.substr(pathStart) : "/" + rest.substr(pathStart);
    if (authority.find('@') != std::string::npos) {
        why = "the address names a user; a game server needs none";
        return std::nullopt;
    }
    std::string portText;
    bool portGiven = false;
    if (authority.starts_with("[")) {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos) {
            why = "the address's IPv6 host has no closing ]";
            return std::nullopt;
        }
        // The brackets are dropped: in [::1] the closing one is at 4, so three characters from 1
        // give ::1. Only the character set is checked below, not whether the groups form a valid
        // address.
        parsed.host = authority.substr(1, close - 1);
        const std::string after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') {
            why = "the address has something after its IPv6 host";
            return std::nullopt;
        }
        portGiven = !after.empty();
        if (portGiven)
            portText = after.substr(1);
        if (parsed.host.empty() || !std::all_of(parsed.host.begin(), parsed.host.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
            })) {
            why = "the address's IPv6 host is not one";
            return std::nullopt;
        }
    } else {
        // The first colon splits host from port, so an IPv6 address without brackets fails: ::1
        // has an empty host, and fe80::1 leaves the port text ":1".
        const std::size_t colon = authority.find(':');
        parsed.host = authority.substr(0, colon);
        portGiven = colon != std::string::npos;
        if (portGiven)
            portText = authority.substr(colon + 1);
        if (parsed.host.empty()) {
            why = "the address names no host";
            return std::nullopt;
        }
        if (!std::all_of(parsed.host.begin(), parsed.host.end(), hostCharacter)) {
            why = "the address's host \"" + parsed.host + "\" is not a host name";
            return std::nullopt;
        }
    }
    parsed.port = parsed.secure ? 443 : 80;
    if (portGiven) {
        int port = 0;
        // from_chars stops quietly at the first character that is not a digit, so `end` must be
        // compared to refuse 80x. Too large a number sets `error`, -1 parses but fails the range,
        // and a colon with nothing after it is refused as empty.
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (portText.empty() || error != std::errc{} || end != portText.data() + portText.size() ||
            port < 1 || port > 65535) {
            why = "the address's port \"" + portText + "\" is not a number from 1 to 65535";
            return std::nullopt;
        }
        parsed.port = port;
    }
    return parsed;
}

} // namespace platform
