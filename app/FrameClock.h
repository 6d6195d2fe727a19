#pragma once
// FrameClock: how many of the game's fixed frames the wall clock owes, for the loops that pace
// the game in real time (the window, `--status`). A frame that took longer than the frame time
// catches up a few frames, then lets time go rather than spiral. A gap far longer than any
// frame (a laptop suspended for hours, the process stopped in a debugger, the clock set back)
// is a jump: it is dropped whole, said once in the log, and the game goes on from where it was,
// its saved progress untouched.
//
//   FrameClock clock(App::kFrameTime);
//   for (;;) {
//       for (int n = clock.advance(secondsSinceLastCall); n > 0; --n) game.frame();
//       render(clock.lastDelta());
//   }
namespace app {

class FrameClock {
  public:
    /// Real seconds between two calls beyond which time is taken to have jumped.
    static constexpr double kJumpSeconds = 1.0;

    /// `frameTime`: seconds of one fixed frame; at most `maxCatchUp` frames run for one call.
    explicit FrameClock(double frameTime, int maxCatchUp = 4);

    /// Adds `elapsed` real seconds since the last call; returns the frames to run now.
    int advance(double elapsed);
    /// The elapsed time of the last call as the frame may use it (a jump counts as one frame),
    /// seconds.
    double lastDelta() const { return lastDelta_; }
    /// Jumps seen so far.
    int jumps() const { return jumps_; }
    /// Drops what is owed (the game is paused).
    void reset() { owed_ = 0; }
    /// The log line of a jump of `seconds`, once per jump.
    static void reportJump(double seconds);

  private:
    double frameTime_;
    int maxCatchUp_;
    double owed_ = 0;
    double lastDelta_ = 0;
    int jumps_ = 0;
};

}  // namespace app
