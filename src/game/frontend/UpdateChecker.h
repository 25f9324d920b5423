#pragma once

#include "game/services/Singleton.h"
#include "platform/Pending.h"
#include "platform/UpdateFlow.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace kestrel {

enum class UpdateStatus : std::int32_t {
    // No check has finished.
    None = 0,
    // The store has a newer version.
    Avilable = 1,
    // The store answered with anything else.
    NotAvilable = 2,
    // The check could not start.
    Error = 3,
};

// Asks the app store for a newer version and starts the store's immediate update flow, once each time the
// scene that holds it loads (the menu). Every check is recorded under "LastCheckDate" in the settings store.
class UpdateChecker : public Singleton<UpdateChecker> {
public:
    static constexpr std::string_view typeId = "UpdateChecker";
    static constexpr MonoSingletonAttribute monoSingleton{.IsAutoCreate = true, .IsDontDestroy = false};
    std::string_view typeName() const override { return typeId; }
    void awake() override;

    // The result of the last check; nothing reads it.
    UpdateStatus StatusUpdate = UpdateStatus::None;

    // The time of the last check, UTC to whole seconds, stored as "YYYY-MM-DD hh:mm:ss" whatever the
    // device's language. Without a stored time, or with a stored text that is no such time (written under
    // another format, truncated), it becomes now.
    std::chrono::sys_seconds LastCheckDate();
    void setLastCheckDate(std::chrono::sys_seconds when);

    // Starts one check.
    void CheckForUdpate();

private:
    // The stored time of the last check; none when there is none, or (with a log line) when the stored text
    // is no such time.
    std::optional<std::chrono::sys_seconds> storedCheckDate() const;
    engine::Routine CheckForUpdate(platform::Pending<platform::UpdateCheck> appUpdateInfo);
    engine::Routine StartUpdate();

    platform::UpdateFlow* appUpdateManager = nullptr;
};

} // namespace kestrel
