#pragma once

#include "platform/Pending.h"

#include <string>

namespace platform {

enum class UpdateAvailability { UpdateAvailable, NoUpdate, Failed };

struct UpdateCheck {
    UpdateAvailability availability = UpdateAvailability::NoUpdate;
    // For Failed: the name of the store's error code.
    std::string error;
};

// The app store's in-app update: ask whether a newer version exists, then start the store's immediate
// (full-screen, blocking) update flow.
class UpdateFlow {
public:
    virtual ~UpdateFlow() = default;
    virtual Pending<UpdateCheck> checkForUpdate() = 0;
    // True when the store's update flow started.
    virtual Pending<bool> startUpdate() = 0;
};

// A desktop has no store: no update is ever available, and an update never starts.
class DesktopUpdateFlow : public UpdateFlow {
public:
    Pending<UpdateCheck> checkForUpdate() override { return Pending<UpdateCheck>::ready({}); }
    Pending<bool> startUpdate() override { return Pending<bool>::ready(false); }
};

} // namespace platform
