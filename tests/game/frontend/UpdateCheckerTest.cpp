/*
 * Loads the Menu scene with different stored dates and store answers, and checks the status, the
 * log and the number of checks made. Each load reads "LastCheckDate", records the current time and
 * asks the store; the answer is picked up some frames later and sets the status. An answer of
 * Failed and a call that throws end differently, as None and as Error.
 */
#include "game/frontend/UpdateChecker.h"

#include "FrontendFixture.h"
#include "engine/Log.h"
#include "game/services/GameSetting.h"

#include <chrono>
#include <stdexcept>

namespace {

using kestrel::UpdateStatus;

// Bears the same name as the class under test, which is why that one is written with its namespace
// throughout.
class UpdateChecker : public FrontendTest {
protected:
    // Looked up at each call, because every load of the menu brings a new scene and a kept
    // reference could outlive its object.
    kestrel::UpdateChecker& checker() {
        return *runtime.find("UpdateChecker")->getComponent<kestrel::UpdateChecker>();
    }
    // Seconds between the stored time of the last check and now.
    long long secondsSinceStoredCheck() {
        // Cut down to whole seconds, the unit of the stored text, so the difference is a whole
        // number.
        const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        return (now - checker().LastCheckDate()).count();
    }
};

} // namespace

TEST_F(UpdateChecker, EachMenuVisitAsksTheStoreAndStartsTheUpdateFlowWhenItAnswers) {
    struct Case {
        platform::UpdateCheck answer;
        UpdateStatus status;
        int updatesStarted;
        const char* logged;
    };
    // NoUpdate still starts the flow once; only the failed check starts none.
    const std::vector<Case> cases{
        {{platform::UpdateAvailability::UpdateAvailable, ""}, UpdateStatus::Avilable, 1, ""},
        {{platform::UpdateAvailability::NoUpdate, ""}, UpdateStatus::NotAvilable, 1, ""},
        {{platform::UpdateAvailability::Failed, "ERROR_API_NOT_AVAILABLE"},
         UpdateStatus::None,
         0,
         "Update check failed: ERROR_API_NOT_AVAILABLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        update->checks = 0;
        update->updatesStarted = 0;
        // Holding the answer leaves time to see that the date is stored and the status still None
        // before the store replies.
        update->holdAnswers = true;
        // Without the key, each case begins like a first launch.
        settings.deleteKey("LastCheckDate");
        engine::LogCapture log;
        runtime.loadSceneNow("Menu");
        EXPECT_EQ(update->checks, 1) << "a first launch checks too";
        EXPECT_LE(secondsSinceStoredCheck(), 1) << "the check is recorded at once";
        run(3);
        EXPECT_EQ(checker().StatusUpdate, UpdateStatus::None);

        update->answerAll(c.answer);
        run(2);
        // For the failed check the status is None before and after the answer, so the count of
        // started updates and the log line are what tell it apart.
        EXPECT_EQ(checker().StatusUpdate, c.status);
        EXPECT_EQ(update->updatesStarted, c.updatesStarted);
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
    }
}

TEST_F(UpdateChecker, AStoredDateThatIsNoDateBecomesNowAndTheCheckStillRuns) {
    // Other date orders, a cut-off date, a day that February lacks, an empty text and bytes that
    // are not text must all be refused the same way.
    for (const char* stored :
         {"23.12.2026 09:32:24", "12/23/2026 9:32:24 AM", "2026-12-2", "2026-02-31 10:00:00", "", "\xff\xfe",
          // Outside what the clock holds: no arithmetic may be tried on these.
          "1677-12-31 23:59:59", "2262-01-01 00:00:00", "9999-12-31 23:59:59", "0001-01-01 00:00:00"}) {
        SCOPED_TRACE(stored);
        update->checks = 0;
        settings.setString("LastCheckDate", stored);
        engine::LogCapture log;
        runtime.loadSceneNow("Menu");
        run(2);
        EXPECT_TRUE(log.contains("is not a date; it becomes the current time")) << log.text();
        EXPECT_EQ(update->checks, 1);
        // The unreadable date has been replaced by the current time, so the next visit reads a
        // proper one.
        EXPECT_LE(secondsSinceStoredCheck(), 1);
        EXPECT_EQ(checker().StatusUpdate, UpdateStatus::NotAvilable);
    }
}

TEST_F(UpdateChecker, StoredDatesAtTheEdgesOfTheClockAreRead) {
    // The accepted years run from 1678 to 2261. The first two dates lie one second inside the
    // limits, next to 1677-12-31 23:59:59 and 2262-01-01 00:00:00, which the test above expects to
    // be refused.
    for (const char* stored : {"1678-01-01 00:00:00", "2261-12-31 23:59:59", "1970-01-01 00:00:00"}) {
        SCOPED_TRACE(stored);
        update->checks = 0;
        settings.setString("LastCheckDate", stored);
        engine::LogCapture log;
        runtime.loadSceneNow("Menu");
        run(2);
        EXPECT_FALSE(log.contains("is not a date")) << log.text();
        // Neither a date far back nor one far ahead keeps the check from running.
        EXPECT_EQ(update->checks, 1);
    }
}

TEST_F(UpdateChecker, AStoreThatCannotBeReachedShowsOnlyAsADebugToast) {
    // A device without the store's update service: asking it fails outright.
    struct Unreachable : platform::UpdateFlow {
        platform::Pending<platform::UpdateCheck> checkForUpdate() override {
            // Throws from the call itself instead of returning a Failed answer, which is what
            // leads to Error and not None.
            throw std::runtime_error("no update service on this device");
        }
        platform::Pending<bool> startUpdate() override { return platform::Pending<bool>::ready(false); }
    };
    platform::PlatformParts parts;
    parts.update = std::make_unique<Unreachable>();
    // Not used by name again: building it puts the throwing flow in place, so it has to stay in
    // scope while the menu loads.
    platform::Platform unreachable{std::move(parts)};
    runtime.loadSceneNow("Boot");
    // Set before the menu loads, since the check starts with the scene and its message is expected
    // in the log.
    GameSetting::Instance()->isDebuging = true;
    engine::LogCapture log;
    runtime.loadSceneNow("Menu");
    run(2);
    EXPECT_EQ(checker().StatusUpdate, UpdateStatus::Error);
    EXPECT_TRUE(log.contains("Update : no update service on this device")) << log.text();
}
