#pragma once

#include "Bot.h"
#include "engine/Input.h"
#include "engine/ScriptedInput.h"

// The bot's hand until the match is over, then the scripted pointer's; both are polled every frame, so the
// pointer's frames stay the runtime's.
struct BotThenPointer : engine::InputSource {
    BotThenPointer(Bot& bot, engine::ScriptedInput& pointer) : bot(bot), pointer(pointer) {}
    void poll(engine::InputState& state) override {
        engine::InputState aside = state;
        pointer.poll(botPlays ? aside : state);
        if (botPlays)
            bot.poll(state);
    }
    Bot& bot;
    engine::ScriptedInput& pointer;
    bool botPlays = true;
};
