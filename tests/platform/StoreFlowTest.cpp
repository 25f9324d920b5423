/*
 * Checks the store flows for reviews and updates, whose requests return Pending answers. The
 * desktop flows must finish at once with nothing on offer, so callers never wait on them; the
 * scripted ones answer at once or keep requests open until answerAll.
 */
#include "platform/ReviewFlow.h"
#include "platform/ScriptedReviewFlow.h"
#include "platform/ScriptedUpdateFlow.h"
#include "platform/UpdateFlow.h"

#include <gtest/gtest.h>

TEST(StoreFlows, TheDesktopHasNoReviewAndNoUpdate) {
    platform::DesktopReviewFlow review;
    const auto reviewed = review.requestReview();
    ASSERT_TRUE(reviewed.done());
    EXPECT_EQ(reviewed.result(), platform::ReviewOutcome::NotAvailable);

    platform::DesktopUpdateFlow update;
    const auto checked = update.checkForUpdate();
    ASSERT_TRUE(checked.done());
    EXPECT_EQ(checked.result().availability, platform::UpdateAvailability::NoUpdate);
    const auto started = update.startUpdate();
    ASSERT_TRUE(started.done());
    EXPECT_FALSE(started.result());
}

TEST(StoreFlows, ScriptedFlowsAnswerAtOnceOrWhenTheTestSays) {
    platform::ScriptedReviewFlow review;
    review.outcome = platform::ReviewOutcome::Failure;
    EXPECT_EQ(review.requestReview().result(), platform::ReviewOutcome::Failure);
    // From here requests stay open, and one answerAll settles both with the outcome it is given,
    // not the Failure set earlier.
    review.holdAnswers = true;
    const auto first = review.requestReview();
    const auto second = review.requestReview();
    EXPECT_FALSE(first.done());
    review.answerAll(platform::ReviewOutcome::Success);
    EXPECT_EQ(first.result(), platform::ReviewOutcome::Success);
    EXPECT_EQ(second.result(), platform::ReviewOutcome::Success);
    // Counts the request answered at once as well as the two held.
    EXPECT_EQ(review.requests, 3);

    platform::ScriptedUpdateFlow update;
    update.holdAnswers = true;
    const auto checked = update.checkForUpdate();
    EXPECT_FALSE(checked.done());
    update.answerAll({platform::UpdateAvailability::Failed, "ERROR_API_NOT_AVAILABLE"});
    EXPECT_EQ(checked.result().error, "ERROR_API_NOT_AVAILABLE");
    // Starting an update answers at once here, although the test never sets holdAnswers back.
    EXPECT_TRUE(update.startUpdate().result());
    EXPECT_EQ(update.updatesStarted, 1);
}
