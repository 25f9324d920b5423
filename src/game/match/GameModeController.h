#pragma once

namespace engine {
class Runtime;
}

// What the chosen mode asks of a match scene, for objects that depend on it.
class GameModeController {
public:
    // Whether the stored mode has a computer enemy: every mode but the bird hunt (2), a missing key included.
    static bool isEnemyRequired(engine::Runtime& runtime);
};
