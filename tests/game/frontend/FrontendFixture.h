#pragma once

#include "GameFixture.h"
#include "platform/Platform.h"
#include "platform/ScriptedDevice.h"
#include "platform/ScriptedReviewFlow.h"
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
    platform::Platform platform;

private:
    platform::PlatformParts parts() {
        auto ownDevice = std::make_unique<platform::ScriptedDevice>();
        auto ownReview = std::make_unique<platform::ScriptedReviewFlow>();
        auto ownUpdate = std::make_unique<platform::ScriptedUpdateFlow>();
        device = ownDevice.get();
        review = ownReview.get();
        update = ownUpdate.get();
        return {std::move(ownDevice), std::move(ownReview), std::move(ownUpdate)};
    }
};

// The front end as a player meets it: the real assets, headless, over the scripted platform.
class FrontendTest : public ScriptedPlatform, public GameTest {};
