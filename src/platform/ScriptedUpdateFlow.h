#pragma once

#include "platform/UpdateFlow.h"

#include <vector>

namespace platform {

// An update flow for tests: answers `check` at once, or, while `holdAnswers` is set, keeps every check
// waiting until answerAll(). Counts the update flows started.
class ScriptedUpdateFlow : public UpdateFlow {
public:
    Pending<UpdateCheck> checkForUpdate() override {
        ++checks;
        if (!holdAnswers)
            return Pending<UpdateCheck>::ready(check);
        return waiting.emplace_back();
    }
    Pending<bool> startUpdate() override {
        ++updatesStarted;
        return Pending<bool>::ready(startsUpdate);
    }

    void answerAll(const UpdateCheck& answer) {
        for (const Pending<UpdateCheck>& request : waiting)
            request.complete(answer);
        waiting.clear();
    }

    UpdateCheck check;
    bool holdAnswers = false;
    bool startsUpdate = true;
    int checks = 0;
    int updatesStarted = 0;

private:
    std::vector<Pending<UpdateCheck>> waiting;
};

} // namespace platform
