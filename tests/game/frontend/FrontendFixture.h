#pragma once

#include "GameFixture.h"
#include "platform/Platform.h"
#include "platform/ScriptedAdNetwork.h"
#include "platform/ScriptedDevice.h"
#include "platform/ScriptedHttpClient.h"
#include "platform/ScriptedReviewFlow.h"
#include "platform/ScriptedSocket.h"
#include "platform/ScriptedUpdateFlow.h"

#include <memory>

// Scripted stand-ins for the device and the store's flows, current from before the runtime starts until
// after it ends.
class ScriptedPlatform {
protected:
    ScriptedPlatform() : platform(parts()) {}

    platform::ScriptedDevice* device = nullptr;
    platform::ScriptedReviewFlow* review = nullptr;
    platform::ScriptedUpdateFlow* update = nullptr;
    platform::ScriptedAdNetwork* ads = nullptr;
    platform::ScriptedHttpClient* http = nullptr;
    platform::ScriptedSocketConnector* sockets = nullptr;
    platform::Platform platform;

private:
    template <class Scripted, class Part> static Scripted* keep(std::unique_ptr<Part>& part) {
        auto scripted = std::make_unique<Scripted>();
        Scripted* kept = scripted.get();
        part = std::move(scripted);
        return kept;
    }
    platform::PlatformParts parts() {
        platform::PlatformParts made;
        device = keep<platform::ScriptedDevice>(made.device);
        review = keep<platform::ScriptedReviewFlow>(made.review);
        update = keep<platform::ScriptedUpdateFlow>(made.update);
        ads = keep<platform::ScriptedAdNetwork>(made.ads);
        http = keep<platform::ScriptedHttpClient>(made.http);
        sockets = keep<platform::ScriptedSocketConnector>(made.sockets);
        return made;
    }
};

// The front end as a player meets it: the real assets, headless, over the scripted platform.
class FrontendTest : public ScriptedPlatform, public GameTest {};
