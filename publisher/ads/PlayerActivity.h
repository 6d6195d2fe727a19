#pragma once
// What the idle timers of the ads count as the player being there: a touch or click that
// starts, a touch held, the joystick out of its rest (touch, keys or gamepad) or a key held.
#include <cstdint>

namespace bh {
class World;
}

class PlayerActivity {
  public:
    /// Pointer presses since the world began (a touch that starts shows as a new count).
    static uint64_t presses(bh::World& world);
    /// A touch held, the joystick moved or a key held, this frame.
    static bool holding(bh::World& world);
};
