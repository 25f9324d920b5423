#pragma once

#include "platform/Pending.h"

namespace platform {

enum class ReviewOutcome {
    // The store showed its review sheet and the player got through it.
    Success,
    // The store's flow reported an error.
    Failure,
    // This device has no store review flow.
    NotAvailable,
};

// The app store's in-app review: one request shows the store's own rating sheet over the game.
class ReviewFlow {
public:
    virtual ~ReviewFlow() = default;
    virtual Pending<ReviewOutcome> requestReview() = 0;
};

// A desktop has no store: every request answers at once that no review flow is available.
class DesktopReviewFlow : public ReviewFlow {
public:
    Pending<ReviewOutcome> requestReview() override {
        return Pending<ReviewOutcome>::ready(ReviewOutcome::NotAvailable);
    }
};

} // namespace platform
