/*
 * Start keeps the label's original text and runs a coroutine that rebuilds the label from it at
 * each step, so dots never pile up.
 */
#include "game/frontend/LoadingText.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

void LoadingText::fields(engine::Fields& f) {
    f("totalDots", totalDots);
    f("DotUpdateTime", DotUpdateTime);
}

void LoadingText::start() {
    UIText = getComponent<engine::ui::Text>();
    currentText = UIText->text;
    isLoading = true;
    startRoutine(Loading());
}

void LoadingText::onDisable() { isLoading = false; }

engine::Routine LoadingText::Loading() {
    do {
        co_await engine::wait(DotUpdateTime);
        // With `totalDots` 3 the count goes 1, 2, 3, 0.
        counter = counter < totalDots ? counter + 1 : 0;
        UIText->text = currentText + std::string(static_cast<std::size_t>(counter), '.');
    } while (isLoading);
}
