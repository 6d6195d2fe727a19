#pragma once
// The input state the game reads: the joystick's two axes "Horizontal" and "Vertical" in
// [-1, 1] and a few keys. The desktop front end and the headless driver write it; components read
// it. Key edges ("down this frame") advance once per frame in the world's Input phase (see
// InputFrame), so a press made between two frames is seen by exactly one frame. The state is the
// current engine context's (engine/input/InputState.h).
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace bh {

enum class Key : uint8_t { Space, S, Count };

class Input {
  public:
    /// The named axis after the dead zone: "Horizontal" or "Vertical"; 0 for any other name.
    static float GetAxis(std::string_view name);
    /// The named axis as it was set, without the dead zone.
    static float GetAxisRaw(std::string_view name);
    /// Both axes after the dead zone: x is "Horizontal", y is "Vertical"; length at most 1.
    static Vec2 joystick();

    static bool GetKey(Key key);
    /// True in the one frame after the key went down.
    static bool GetKeyDown(Key key);
    /// True in the one frame after the key went up.
    static bool GetKeyUp(Key key);

    /// True in the one frame after a touch or click started (the UI system reports each one,
    /// whether or not a control took it).
    static bool GetMouseButtonDown();
    /// Where the last touch or click started, in window pixels with the origin at the
    /// bottom-left corner.
    static Vec2 mousePosition();
    /// A touch or click started at `pixel` (bottom-left origin).
    static void pointerPressed(Vec2 pixel);

    /// Sets the joystick; each axis is clamped to [-1, 1] (and the reading to length 1). It
    /// stays until set again.
    static void setJoystick(float horizontal, float vertical);
    /// Sets one axis by name ("Horizontal" or "Vertical"); false for an unknown name.
    static bool setAxis(std::string_view name, float value);
    static void setKey(Key key, bool down);

    /// Radius in [0, 1) under which the joystick reads 0; outside it the reading is rescaled so
    /// it still runs continuously from 0 to 1. Default 0.1.
    static void setDeadZone(float radius);
    static float deadZone();

    /// Advances the key edges; the world's Input phase calls it through InputFrame.
    static void newFrame();
    /// Releases everything and restores the default dead zone (tests, scene changes).
    static void reset();
};

}  // namespace bh
