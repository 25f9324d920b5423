/*
 * Fills the gaps in a set of services with scripted ones and keeps track of the platforms alive.
 * After the constructor no part is null, which is why the accessors dereference without checking.
 */
#include "platform/Platform.h"

#include "platform/ScriptedAdNetwork.h"
#include "platform/ScriptedDevice.h"
#include "platform/ScriptedHttpClient.h"
#include "platform/ScriptedReviewFlow.h"
#include "platform/ScriptedSocket.h"
#include "platform/ScriptedUpdateFlow.h"

namespace platform {

namespace {
// Built on first use, so it is ready however early a platform is made.
engine::Registry<Platform>& livePlatforms() {
    static engine::Registry<Platform> all;
    return all;
}
} // namespace

Platform::Platform(PlatformParts given) : parts(std::move(given)), alive(livePlatforms(), *this) {
    if (!parts.device)
        parts.device = std::make_unique<ScriptedDevice>();
    if (!parts.review)
        parts.review = std::make_unique<ScriptedReviewFlow>();
    if (!parts.update)
        parts.update = std::make_unique<ScriptedUpdateFlow>();
    if (!parts.ads)
        parts.ads = std::make_unique<ScriptedAdNetwork>();
    if (!parts.http)
        parts.http = std::make_unique<ScriptedHttpClient>();
    if (!parts.sockets)
        parts.sockets = std::make_unique<ScriptedSocketConnector>();
}

Platform::~Platform() = default;

Platform& Platform::current() {
    if (Platform* newest = livePlatforms().newest())
        return *newest;
    // Made only when first needed, then kept until the process ends, so its services keep their
    // state between calls. It registers itself like any other platform.
    static Platform standIn{PlatformParts{}};
    return standIn;
}

} // namespace platform
