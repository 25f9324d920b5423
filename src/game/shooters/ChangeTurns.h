#pragma once

#include <string_view>

class GameController;
namespace engine {
class Runtime;
}

// The hand-over of both shooters' changeTurns, once a shot at that side has come to rest: the side's health
// goes to the log as "<healthName>: <health>"; while the side lives, the match controller hands out the next
// turn with a roundTurnManager of its own, so the routine ends with the controller and never outlives it;
// a side with no health left stops the shooting. Without a controller only the log line is written.
void changeTurns(engine::Runtime& runtime, std::string_view healthName, int currentHealth,
                 GameController* controller);
