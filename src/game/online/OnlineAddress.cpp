/*
 * Works out the addresses online play needs: the server to connect to, the link a friend opens,
 * and the room code in the page's address. Browser builds ask the page through small scripts,
 * while other builds use the settings and plain string cutting.
 */
#include "game/online/OnlineAddress.h"

#include "game/services/GameSetting.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace online {

namespace {

#ifdef __EMSCRIPTEN__
std::string pageScript(const char* script) {
    // The returned buffer belongs to Emscripten and is reused by later calls, so the text is
    // copied out at once.
    char* text = emscripten_run_script_string(script);
    return text ? std::string{text} : std::string{};
}
#endif

} // namespace

std::string defaultServer() {
#ifdef __EMSCRIPTEN__
    return pageScript("(location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/play'");
#else
    const GameSetting* setting = GameSetting::Instance();
    return setting ? setting->onlineServer : GameSetting{}.onlineServer;
#endif
}

std::string roomLink(const std::string& server, const std::string& code) {
#ifdef __EMSCRIPTEN__
    (void)server;
    return pageScript("location.origin + location.pathname") + "?room=" + code;
#else
    const bool secure = server.rfind("wss://", 0) == 0;
    const std::string rest = server.substr(secure ? 6 : 5);
    return (secure ? "https://" : "http://") + rest.substr(0, rest.find('/')) + "/?room=" + code;
#endif
}

std::optional<std::string> roomOfPage() {
#ifdef __EMSCRIPTEN__
    const std::string code = pageScript("new URLSearchParams(location.search).get('room') || ''");
    std::string upper = code;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    // Raised to capitals first, so ?room=abcdef is accepted as ABCDEF.
    if (isRoomCode(upper))
        return upper;
#endif
    return std::nullopt;
}

bool isRoomCode(const std::string& code) {
    return code.size() == 6 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace online
