#include "platform/Platform.h"

#include "platform/ScriptedAdNetwork.h"
#include "platform/ScriptedDevice.h"
#include "platform/ScriptedHttpClient.h"
#include "platform/ScriptedReviewFlow.h"
#include "platform/ScriptedUpdateFlow.h"

namespace platform {

namespace {
Platform* currentPlatform = nullptr;
} // namespace

Platform::Platform(PlatformParts given) : parts(std::move(given)), previous(currentPlatform) {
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
    currentPlatform = this;
}

Platform::~Platform() { currentPlatform = previous; }

Platform& Platform::current() {
    if (currentPlatform)
        return *currentPlatform;
    static Platform standIn{PlatformParts{}};
    return standIn;
}

} // namespace platform
