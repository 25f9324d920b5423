/*
 * Runs an endless routine that waits before it logs, so tick 1 comes one `interval` after the
 * start, and a changed `interval` applies from the next wait.
 */
#include "game/sample/SampleTicker.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

#include <cstdio>

void SampleTicker::fields(engine::Fields& f) { f("interval", interval); }

void SampleTicker::start() { startRoutine(tick()); }

engine::Routine SampleTicker::tick() {
    for (int beat = 1;; ++beat) {
        co_await engine::wait(interval);
        char line[64];
        std::snprintf(line, sizeof line, "tick %d at %.2f s", beat, engine::Time::timeSinceLevelLoad());
        engine::log(line);
    }
}
