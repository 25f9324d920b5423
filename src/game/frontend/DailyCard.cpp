/*
 * Lends the day's level to the ordinary duel through the settings store, then takes it back. A
 * click saves the level in force, writes the day's over it, marks the daily duel as being played
 * and starts the duel through the menu. The next awake() finds that mark, restores the saved level
 * and removes both helper keys.
 */
#include "game/frontend/DailyCard.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/MenuController.h"
#include "game/match/DailyChallenge.h"
#include "game/match/Difficulty.h"

void DailyCard::fields(engine::Fields& f) {
    f("menu", menu);
    f("challengeLine", challengeLine);
    f("bestLine", bestLine);
}

void DailyCard::awake() {
    engine::Runtime& runtime = gameObject().runtime();
    engine::SettingsStore& store = runtime.settings();
    if (store.hasKey(match::dailyPlayingKey)) {
        const int before = store.getInt(match::dailyLevelBeforeKey, -1);
        // A saved -1 means no level was stored before the click, so the key is removed again
        // rather than filled with a level nobody chose.
        if (before >= 0)
            store.setInt(match::enemySkillKey, before);
        else
            store.deleteKey(match::enemySkillKey);
        store.deleteKey(match::dailyLevelBeforeKey);
        store.deleteKey(match::dailyPlayingKey);
    }
    const match::Day day = match::today(runtime);
    if (challengeLine)
        challengeLine->text = match::dailyLine(match::dailyChallengeOn(day));
    if (bestLine)
        bestLine->text = match::dailyBestLine(store, day);
}

void DailyCard::start() {
    if (auto* button = getComponent<engine::ui::Button>())
        button->onClick.connect(*this, [this] { ClickToDaily(); });
}

void DailyCard::ClickToDaily() {
    engine::Runtime& runtime = gameObject().runtime();
    engine::SettingsStore& store = runtime.settings();
    // With the mark already set, a second click would save the day's level as the player's own.
    if (!menu || store.hasKey(match::dailyPlayingKey))
        return;
    const match::DailyChallenge challenge = match::dailyChallengeOn(match::today(runtime));
    store.setInt(match::dailyLevelBeforeKey, store.getInt(match::enemySkillKey, -1));
    store.setInt(match::enemySkillKey, challenge.level);
    store.setInt(match::dailyPlayingKey, challenge.day);
    menu->ClickToComputer();
}
