#pragma once

#include "PlayClient.h"
#include "RunningServer.h"
#include "StandInReferee.h"

#include <gtest/gtest.h>

using nlohmann::json;

inline json hello(PlayClient& client, const std::string& name, const json& extra = json::object()) {
    json message{{"type", "hello"}, {"name", name}, {"version", 1}};
    message.update(extra);
    client.send(message);
    return client.waitFor("welcome");
}

inline json launch(int power) {
    return {{"type", "launch"}, {"weapon", "arrow"}, {"angle", 45}, {"power", power}};
}

// Two players who said hello and met by quick match: `left` waited first, so it has side 0 and the turn.
struct Duelists {
    explicit Duelists(unsigned short port) : left(port), right(port) {
        leftWelcome = hello(left, "Left");
        rightWelcome = hello(right, "Right");
        left.send({{"type", "quick"}});
        left.waitFor("waiting");
        right.send({{"type", "quick"}});
        leftStart = left.waitFor("matchStart");
        rightStart = right.waitFor("matchStart");
        left.waitFor("turn");
        right.waitFor("turn");
    }

    // `shooter` launches at `power`; both clients see the shot, then the next turn (or the match's end).
    json shoot(PlayClient& shooter, int power) {
        shooter.send(launch(power));
        const json seen = left.waitFor("shot");
        EXPECT_EQ(right.waitFor("shot"), seen);
        return seen;
    }

    // Left hits the head twice around a miss of right's: a knockout both see to its end.
    void knockOutRight() {
        shoot(left, StandInReferee::headPower);
        shoot(right, 20);
        shoot(left, StandInReferee::headPower);
        left.waitFor("matchEnd");
        right.waitFor("matchEnd");
    }

    PlayClient left, right;
    json leftWelcome, rightWelcome, leftStart, rightStart;
};
