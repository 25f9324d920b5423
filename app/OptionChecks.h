#pragma once

#include "CommandLine.h"

// The bounds of the command line's values, kept apart from how the flags are parsed so that any parser
// can use them. Each check throws UsageError with one line that names the flag.

// Fixed frame deltas outside these (seconds) either never end a run or make a frame meaningless.
constexpr double minFrameDelta = 1e-4;
constexpr double maxFrameDelta = 1;
// The longest run --seconds may ask for: one day.
constexpr double maxRunSeconds = 24 * 60 * 60;

void checkFrameDelta(double seconds);
void checkRunSeconds(double seconds);
// Finite and not negative.
void checkClickTime(const ScriptedClick& click);

// Every value on its own, then what depends on several: each click must come while the run still has a
// frame left to release it in.
void checkOptions(const Options& options);

// --online's address and its one way of pairing, the room's code (made capitals) and the name; the
// pairing and the name need --online, which plays neither a replay nor the balance report. Takes the code
// to capitals in `options`.
void checkOnlineOptions(Options& options);
