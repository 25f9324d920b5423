#pragma once

#include "platform/ReviewFlow.h"

#include <vector>

namespace platform {

// A review flow for tests: answers `outcome` at once, or, while `holdAnswers` is set, keeps every request
// waiting until answerAll().
class ScriptedReviewFlow : public ReviewFlow {
public:
    Pending<ReviewOutcome> requestReview() override {
        ++requests;
        if (!holdAnswers)
            return Pending<ReviewOutcome>::ready(outcome);
        return waiting.emplace_back();
    }

    void answerAll(ReviewOutcome answer) {
        for (const Pending<ReviewOutcome>& request : waiting)
            request.complete(answer);
        waiting.clear();
    }

    ReviewOutcome outcome = ReviewOutcome::Success;
    bool holdAnswers = false;
    int requests = 0;

private:
    std::vector<Pending<ReviewOutcome>> waiting;
};

} // namespace platform
