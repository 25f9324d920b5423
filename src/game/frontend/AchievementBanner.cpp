/*
 * Shows queued achievements one after another on a single card. update() takes the oldest from the
 * runtime's queue when nothing is shown, fills in the texts and switches the card on; later frames
 * advance elapsed, from which place() derives the height, until the time is up and the card is
 * free for the next.
 */
#include "game/frontend/AchievementBanner.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/i18n/Translate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/Achievements.h"

#include <algorithm>

void AchievementBanner::fields(engine::Fields& f) {
    f("card", card);
    f("title", title);
    f("line", line);
    f("shownTop", shownTop);
    f("slideSeconds", slideSeconds);
    f("holdSeconds", holdSeconds);
}

void AchievementBanner::awake() {
    if (card)
        card->gameObject().setActive(false);
}

void AchievementBanner::update() {
    if (!card)
        return;
    if (!shown) {
        auto& waiting = gameObject().runtime().state<match::AchievementNews>().waiting;
        if (waiting.empty())
            return;
        shown = waiting.front();
        waiting.pop_front();
        elapsed = 0;
        if (title)
            title->text = engine::tr(shown->name);
        if (line)
            line->text = engine::tr(shown->line);
        card->gameObject().setActive(true);
    } else {
        elapsed += engine::Time::unscaledDeltaTime();
    }
    // With the defaults a showing lasts 2 x 0.3 + 2.4 = 3 s.
    if (elapsed >= 2 * slideSeconds + holdSeconds) {
        card->gameObject().setActive(false);
        shown = nullptr;
        return;
    }
    place();
}

void AchievementBanner::place() {
    // 0 hidden above the screen, 1 at its place: in, held, out.
    const float out = 2 * slideSeconds + holdSeconds - elapsed;
    // The smaller of time since the start and time to the end drives both slides: 0.15 s from
    // either gives 0.5, halfway.
    const float shownPart = std::clamp(std::min(elapsed, out) / slideSeconds, 0.0f, 1.0f);
    const float hiddenTop = card->sizeDelta.y;
    card->anchoredPosition.y = hiddenTop + (shownTop - hiddenTop) * shownPart;
}
