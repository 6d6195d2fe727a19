#pragma once
// What the idle timers of the ads count as the player being there: a touch, click or key that
// starts this frame, a touch held, the joystick out of its rest (touch, keys or gamepad) or a
// key held.
namespace bh {
class World;
}

class PlayerActivity {
  public:
    /// A touch, click or key press started this frame.
    static bool touchStarted();
    /// A touch held, the joystick moved or a key held, this frame.
    static bool holding(bh::World& world);
};
