/*
 * Watches the text of another label and replays its number as a count from zero. Each update
 * compares the source line with the one last counted; a change restarts the count, and an empty
 * line blanks this label.
 */
#include "game/match/PrizeCounter.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/i18n/Translate.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

void PrizeCounter::fields(engine::Fields& f) {
    f("source", source);
    f("coinSfx", coinSfx);
    f("seconds", seconds);
    f("tickSeconds", tickSeconds);
}

void PrizeCounter::awake() {
    // Only the alpha goes, so update() can still read the text.
    if (engine::ui::Text* line = source.get())
        line->color.a = 0;
    if (auto* label = getComponent<engine::ui::Text>())
        label->text.clear();
}

void PrizeCounter::update() {
    engine::ui::Text* line = source.get();
    auto* label = getComponent<engine::ui::Text>();
    if (!line || !label)
        return;
    if (line->text != counted) {
        counted = line->text;
        // The number is the last word of the line.
        const auto space = counted.find_last_of(' ');
        // "Prize Coins: 600" gives the prefix "Prize Coins: " and the digits 600; with no space
        // the whole line is searched for digits.
        prefix = space == std::string::npos ? "" : counted.substr(0, space + 1);
        std::string digits;
        for (const char c : space == std::string::npos ? counted : counted.substr(space + 1))
            if (c >= '0' && c <= '9')
                digits += c;
        // The language's thousands separators come and go with the count.
        goal = std::atoi(digits.c_str());
        current = 0;
        age = 0;
        // A full interval already, so the first step up sounds at once.
        sinceTick = tickSeconds;
    }
    if (counted.empty()) {
        label->text.clear();
        return;
    }
    age += engine::Time::deltaTime();
    const float t = seconds > 0 ? std::min(age / seconds, 1.0f) : 1;
    // Halfway through, smoothstep gives 0.5, so a goal of 600 shows 300; the end takes the goal
    // itself, free of rounding.
    const int next =
        t >= 1 ? goal : static_cast<int>(std::lround(engine::smoothstep(0, 1, t) * static_cast<float>(goal)));
    sinceTick += engine::Time::deltaTime();
    if (next != current && sinceTick >= tickSeconds) {
        sinceTick = 0;
        if (auto* speaker = getComponent<engine::AudioSource>(); speaker && coinSfx) {
            speaker->clip = coinSfx;
            speaker->play();
        }
    }
    current = next;
    label->text = prefix + engine::formatNumber(current);
}
