#pragma once

#include "engine/Registration.h"
#include "platform/AdNetwork.h"
#include "platform/Device.h"
#include "platform/HttpClient.h"
#include "platform/OnlineSocket.h"
#include "platform/ReviewFlow.h"
#include "platform/UpdateFlow.h"

#include <memory>

namespace platform {

// The outside services one run of the game reaches. A part left empty gets its scripted stand-in.
struct PlatformParts {
    std::unique_ptr<Device> device;
    std::unique_ptr<ReviewFlow> review;
    std::unique_ptr<UpdateFlow> update;
    std::unique_ptr<AdNetwork> ads;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<SocketConnector> sockets;
};

// The services of the platform the game runs on. Like the runtime, one is current at a time (the newest
// alive, whatever order older ones went in), and game code reaches it through current(). Make it before
// the runtime that uses it and let it go after.
class Platform {
public:
    explicit Platform(PlatformParts parts);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The newest platform alive; when none is, scripted stand-ins that reach nothing outside the process,
    // so tools and tests that make no platform still run.
    static Platform& current();

    Device& device() { return *parts.device; }
    ReviewFlow& review() { return *parts.review; }
    UpdateFlow& update() { return *parts.update; }
    AdNetwork& ads() { return *parts.ads; }
    HttpClient& http() { return *parts.http; }
    SocketConnector& sockets() { return *parts.sockets; }

private:
    PlatformParts parts;
    engine::Registration<Platform> alive;
};

} // namespace platform
