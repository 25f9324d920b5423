/*
 * Runs an update check as a chain of routines and keeps the time of the last one as text in the
 * settings store. awake() compares the stored second with the present one, records the new time
 * and calls CheckForUdpate(), which starts CheckForUpdate() on the pending answer; that sets
 * StatusUpdate and goes on to StartUpdate(). The date helpers work in whole UTC seconds, so a time
 * reads back equal to what was written.
 */
#include "game/frontend/UpdateChecker.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "game/services/Toast.h"
#include "platform/Platform.h"

#include <ctime>
#include <exception>
#include <iomanip>
#include <locale>
#include <optional>
#include <sstream>
#include <string>

namespace kestrel {

namespace {

constexpr const char* lastCheckDateKey = "LastCheckDate";
constexpr const char* dateFormat = "%Y-%m-%d %H:%M:%S";
// The whole years that the system clock holds (it runs from 1677-09-21 to 2262-04-11).
constexpr int firstReadableYear = 1678;
constexpr int lastReadableYear = 2261;

// Cut to whole seconds because the stored text holds no fraction; otherwise awake() could hardly
// ever find the two times equal.
std::chrono::sys_seconds utcNow() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

std::string dateText(std::chrono::sys_seconds when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    std::ostringstream out;
    // Keeps the global locale out of the text, which parseDate() compares character by character.
    out.imbue(std::locale::classic());
    out << std::put_time(&fields, dateFormat);
    return out.str();
}

// Only the exact text dateText writes: anything else (another order, a truncated text, 31 February) is none.
std::optional<std::chrono::sys_seconds> parseDate(const std::string& text) {
    std::tm fields{};
    std::istringstream in{text};
    in.imbue(std::locale::classic());
    in >> std::get_time(&fields, dateFormat);
    // get_time stops once the format is filled, so peek() catches trailing text such as a final
    // "Z". fail() has to be read first, because peek() at the end of the stream can itself set the
    // fail bit.
    if (in.fail() || in.peek() != std::char_traits<char>::eof())
        return std::nullopt;
    // Checked before any arithmetic: the system clock counts nanoseconds in 64 bits, which overflows
    // outside these years.
    const int year = fields.tm_year + 1900;
    if (year < firstReadableYear || year > lastReadableYear)
        return std::nullopt;
    const std::chrono::sys_seconds seconds{std::chrono::seconds{timegm(&fields)}};
    // timegm() carries an impossible day over, so 2023-02-31 becomes 2023-03-03 and its text no
    // longer matches. Unpadded input such as "2023-2-3" is refused the same way.
    if (dateText(seconds) != text)
        return std::nullopt;
    return seconds;
}

engine::SettingsStore& store() { return engine::Runtime::current().settings(); }

} // namespace

void UpdateChecker::awake() {
    const std::chrono::sys_seconds now = utcNow();
    // Checked already in this very second (a menu left and reloaded at once): nothing new to ask.
    if (storedCheckDate() == now) {
        engine::destroy(gameObject());
        return;
    }
    // Recorded before the check starts, so one that fails still counts as the last check.
    setLastCheckDate(now);
    CheckForUdpate();
}

std::optional<std::chrono::sys_seconds> UpdateChecker::storedCheckDate() const {
    if (!store().hasKey(lastCheckDateKey))
        return std::nullopt;
    const std::string stored = store().getString(lastCheckDateKey);
    const auto when = parseDate(stored);
    if (!when)
        engine::log("LastCheckDate \"" + stored + "\" is not a date; it becomes the current time");
    return when;
}

std::chrono::sys_seconds UpdateChecker::LastCheckDate() {
    if (const auto when = storedCheckDate())
        return *when;
    const std::chrono::sys_seconds now = utcNow();
    // Storing the fallback makes the next call return this same time instead of a later one.
    setLastCheckDate(now);
    return now;
}

void UpdateChecker::setLastCheckDate(std::chrono::sys_seconds when) {
    store().setString(lastCheckDateKey, dateText(when));
}

void UpdateChecker::CheckForUdpate() {
    try {
        // Set before the routine starts, since StartUpdate() reaches the update flow through this
        // member.
        appUpdateManager = &platform::Platform::current().update();
        startRoutine(CheckForUpdate(appUpdateManager->checkForUpdate()));
    } catch (const std::exception& error) {
        StatusUpdate = UpdateStatus::Error;
        Kestrel::DebugT::Toast::ShowToast(std::string{"Update : "} + error.what());
    }
}

// The pending answer is taken by value so that it lives in the coroutine's frame: the wait's
// lambda refers to it across the suspension. A failed answer leaves StatusUpdate as it was and
// starts no update.
engine::Routine UpdateChecker::CheckForUpdate(platform::Pending<platform::UpdateCheck> appUpdateInfo) {
    auto answered = engine::waitUntil([&appUpdateInfo] { return appUpdateInfo.done(); });
    co_await answered;
    const platform::UpdateCheck info = appUpdateInfo.result();
    if (info.availability == platform::UpdateAvailability::Failed) {
        engine::log("Update check failed: " + info.error);
        co_return;
    }
    StatusUpdate = info.availability == platform::UpdateAvailability::UpdateAvailable
                       ? UpdateStatus::Avilable
                       : UpdateStatus::NotAvilable;
    // Started whatever the store said: the store itself decides there is nothing to install.
    startRoutine(StartUpdate());
}

engine::Routine UpdateChecker::StartUpdate() {
    const platform::Pending<bool> started = appUpdateManager->startUpdate();
    auto answered = engine::waitUntil([&started] { return started.done(); });
    co_await answered;
}

} // namespace kestrel
