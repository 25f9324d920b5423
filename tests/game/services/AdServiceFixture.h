#pragma once

#include "ServicesFixture.h"
#include "engine/Log.h"
#include "game/services/AdManager.h"
#include "platform/ScriptedAdNetwork.h"
#include "platform/ScriptedHttpClient.h"

#include <sstream>
#include <string>
#include <vector>

// A 200 reply with the body.
inline platform::HttpReply documentReply(const std::string& body) {
    platform::HttpReply reply;
    reply.ok = true;
    reply.status = 200;
    reply.body = body;
    return reply;
}

// The ad service over a scripted ad network and a scripted HTTP client, with debug toasts on, so the log
// shows what the service did.
class AdServiceTest : public ServicesTest {
protected:
    static constexpr const char* documentAddress =
        "https://config.test/apps/com_ridgeway_duelplay_longdraw.json";

    // Writes the settings asset and starts the run; `http` answers the document's address.
    void startWith(bool isTesting, std::string dataUrl, std::vector<platform::HttpReply> replies = {}) {
        writeSetting({{"isTesting", isTesting}, {"isDebuging", true}, {"DataURL", dataUrl}});
        auto scriptedAds = std::make_unique<platform::ScriptedAdNetwork>();
        auto scriptedHttp = std::make_unique<platform::ScriptedHttpClient>();
        ads = scriptedAds.get();
        http = scriptedHttp.get();
        if (!replies.empty())
            http->replies[dataUrl] = replies.front();
        platform::PlatformParts parts;
        parts.ads = std::move(scriptedAds);
        parts.http = std::move(scriptedHttp);
        start(std::move(parts));
    }

    static std::string fullDocument() {
        return R"({"gB": "unit/banner", "gI": "unit/full", "gR": "unit/reward", "pP": "https://example.org/p",
                   "sC": 3, "v": 2, "extra": {"nested": [1, 2]}})";
    }

    Kestrel::AdManager& service() { return Kestrel::AdManager::Instance(); }

    // The log's lines, in order.
    static std::vector<std::string> lines(const engine::LogCapture& log) {
        std::vector<std::string> found;
        std::istringstream in{log.text()};
        for (std::string line; std::getline(in, line);)
            found.push_back(line);
        return found;
    }

    // How many ads of the format were shown.
    int shown(platform::AdFormat format) const {
        return static_cast<int>(std::count_if(ads->shows.begin(), ads->shows.end(),
                                              [&](const auto& ad) { return ad->format() == format; }));
    }

    platform::ScriptedAdNetwork* ads = nullptr;
    platform::ScriptedHttpClient* http = nullptr;
};
