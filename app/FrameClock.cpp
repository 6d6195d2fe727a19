/*
 * Turns uneven real time into whole fixed frames: advance adds the elapsed time to a debt, caps it
 * and pays it off frame by frame, the rest waiting for the next call.
 */
#include "app/FrameClock.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/Log.h"

namespace app {

FrameClock::FrameClock(double frameTime, int maxCatchUp)
    : frameTime_(frameTime), maxCatchUp_(std::max(maxCatchUp, 1)) {}

void FrameClock::reportJump(double seconds) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "the clock jumped %.1f s between two frames (the computer slept?); the game "
                  "goes on from where it was",
                  seconds == seconds ? seconds : 0.0);
    bh::Log::warning(line);
}

int FrameClock::advance(double elapsed) {
    // The negated test also catches NaN, which would otherwise stay in the debt.
    if (!(elapsed >= 0) || elapsed > kJumpSeconds) {
        ++jumps_;
        reportJump(elapsed);
        elapsed = frameTime_;  // one frame's worth, so the game moves on at once
    }
    lastDelta_ = elapsed;
    owed_ = std::min(owed_ + elapsed, maxCatchUp_ * frameTime_);
    int frames = 0;
    // The factor lets a debt short by rounding still yield its frame; owed_ then dips just below
    // zero and the next call makes it up.
    while (owed_ >= frameTime_ * 0.999) {
        owed_ -= frameTime_;
        ++frames;
    }
    return frames;
}

}  // namespace app
