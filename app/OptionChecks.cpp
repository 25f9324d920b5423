/*
 * Rejects option values that a run could not honour, throwing at the first one found. checkOptions
 * tests each value alone before the rules that join several, because lastClickTime divides by the
 * frame delta and needs it in range. checkOnlineOptions stands apart since it also rewrites the
 * room code in the options it is given.
 */
#include "OptionChecks.h"

#include "engine/Clock.h"
#include "game/online/OnlineMessages.h"
#include "platform/OnlineSocket.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <sstream>

namespace {

// A stream's default format drops trailing zeros, so 0.5 reads "0.5" in a message, where
// std::to_string would give "0.500000".
std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string clickText(const ScriptedClick& click) { return click.objectName + "@" + number(click.atSeconds); }

// Clock time of the last frame that can still press a button and release it in the frame after, or
// nothing for a run without an end. The clock cuts every frame to its longest step.
std::optional<double> lastClickTime(const Options& options) {
    // Only a headless run has its frames counted here; otherwise the limit is --seconds itself, or
    // nothing when that is not given.
    if (!options.headless)
        return options.seconds;
    const double step = std::min(options.frameDelta, engine::Clock::maximumDeltaTime);
    std::optional<double> frames;
    // Rounds to the nearest whole frame, with halves going down: 1 s at 0.4 s a frame is 2.5,
    // which counts as 2. A tiny division error therefore cannot add a frame.
    if (options.seconds)
        frames = std::ceil(*options.seconds / options.frameDelta - 0.5);
    // With both limits the smaller count wins; value_or lets the frame limit stand alone when
    // there are no seconds.
    if (options.frames)
        frames = std::min(frames.value_or(static_cast<double>(*options.frames)),
                          static_cast<double>(*options.frames));
    // Past this point the run has an end. Ten frames at a step of 0.02 s put the last press at 9 *
    // 0.02 = 0.18 s, while fewer than two frames give -1, a mark that checkOptions tests for.
    if (!frames)
        return std::nullopt;
    // A click goes down in the first frame at or after its time (never before the first) and up in the next.
    return *frames >= 2 ? (*frames - 1) * step : -1.0;
}

} // namespace

void checkFrameDelta(double seconds) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(seconds >= minFrameDelta && seconds <= maxFrameDelta))
        throw UsageError("--dt: " + number(seconds) + " must be from " + number(minFrameDelta) + " to " +
                         number(maxFrameDelta) + " seconds");
}

void checkRunSeconds(double seconds) {
    if (!(seconds > 0 && seconds <= maxRunSeconds))
        throw UsageError("--seconds: " + number(seconds) + " must be more than 0 and at most " +
                         number(maxRunSeconds) + " (a day)");
}

void checkClickTime(const ScriptedClick& click) {
    // Comes before the sign test, because NaN < 0 is false and would pass it.
    if (!std::isfinite(click.atSeconds))
        throw UsageError("--click: \"" + clickText(click) + "\" needs a finite time");
    if (click.atSeconds < 0)
        throw UsageError("--click: \"" + clickText(click) + "\" has a negative time");
}

void checkOptions(const Options& options) {
    checkFrameDelta(options.frameDelta);
    if (options.seconds)
        checkRunSeconds(*options.seconds);
    for (const ScriptedClick& click : options.clicks)
        checkClickTime(click);
    const std::optional<double> last = lastClickTime(options);
    if (!last)
        return;
    // Repeats the loop over the clicks so that a malformed time is reported as such before it is
    // compared with the run's end.
    for (const ScriptedClick& click : options.clicks) {
        if (*last < 0)
            throw UsageError("--click: \"" + clickText(click) + "\" needs a run of at least two frames");
        // The small allowance keeps a click on the very last frame from being refused through
        // rounding in the multiplication.
        if (click.atSeconds > *last + 1e-9)
            throw UsageError("--click: \"" + clickText(click) +
                             "\" comes after the run ends: its last click can be at " + number(*last) + " s");
    }
}

void checkOnlineOptions(Options& options) {
    // Each flag adds 0 or 1, so --quick together with --join gives 2 and fails the test for
    // exactly one below.
    const int pairings = options.quickMatch + options.createRoom + options.join.has_value();
    if (!options.online) {
        // Names one offending flag: a pairing flag if there is one, and --name only when no
        // pairing was given.
        if (pairings || options.name)
            throw UsageError(std::string{options.quickMatch   ? "--quick"
                                         : options.createRoom ? "--create-room"
                                         : options.join       ? "--join"
                                                              : "--name"} +
                             " needs --online URL");
        return;
    }
    std::string why;
    if (!platform::parseSocketUrl(*options.online, why))
        throw UsageError("--online: " + why);
    if (pairings != 1)
        throw UsageError("--online needs one of --quick, --create-room and --join CODE");
    if (options.replay || options.balance)
        throw UsageError("--online plays a match on the server: it takes neither --replay nor --balance");
    // Capitals come before the check, so "abcdef" is tested, and later requested, as "ABCDEF". The
    // unsigned char parameter matters because toupper is undefined for negative values other than
    // EOF.
    if (options.join) {
        std::ranges::transform(*options.join, options.join->begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (!online::validRoomCode(*options.join))
            throw UsageError("--join: \"" + *options.join + "\" is not a room's code (six letters A to Z)");
    }
    if (options.name && !online::validPlayerName(*options.name))
        throw UsageError("--name: \"" + *options.name +
                         "\" must be 1 to 16 characters with no control characters");
}
