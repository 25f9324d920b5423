#pragma once

#include <array>
#include <cstddef>

// Keeps a windowed game from drawing faster than the eye needs. Where the display's vsync holds, presenting
// a frame waits for the screen and the loop needs nothing more; where it is not in effect (asked for but
// not honoured, a software renderer, a virtual display), the loop would spin a whole core on a still menu,
// so it sleeps out the rest of a 60 Hz frame instead.
//
// A world that stands still (a frozen pause) changes only when the player does something, so it is drawn
// at a few frames a second and the loop waits for input between them.
//
// Whether vsync holds is measured, not believed: over the last frames, the busy part of a frame (its work
// and its present, without the pacer's own sleep) takes most of a refresh period only when present waits.
class FramePacer {
public:
    static constexpr double capHz = 60;
    static constexpr double stillHz = 4;

    // `refreshHz` of the screen, 0 when unknown (taken as 60); `vsyncAsked` whether the renderer was made
    // to wait for it.
    FramePacer(double refreshHz, bool vsyncAsked);

    // A frame's busy seconds, from its start to the end of its present, and whether its world stood still
    // (time scale 0); the seconds to wait before the next frame starts.
    double sleepAfter(double busySeconds, bool stillWorld = false);
    bool vsyncInEffect() const;

private:
    static constexpr std::size_t window = 15;
    double refreshPeriod;
    bool vsyncAsked;
    std::array<double, window> recent{};
    std::size_t seen = 0;
};
