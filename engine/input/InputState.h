#pragma once
// One context's input: the joystick's raw reading, the dead zone and the keys with their edges.
// Input (engine/input/Input.h) reads and writes the current context's; see there for the rules.
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace bh {

class InputState {
  public:
    float axis(std::string_view name) const;
    float axisRaw(std::string_view name) const;
    Vec2 joystick() const;

    bool key(Key k) const { return keys_[keyIndex(k)].down; }
    bool keyDown(Key k) const { return keys_[keyIndex(k)].downThisFrame; }
    bool keyUp(Key k) const { return keys_[keyIndex(k)].upThisFrame; }

    bool pointerDown() const { return pointerDownThisFrame_; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    void pointerPressed(Vec2 pixel) {
        pointerPosition_ = pixel;
        ++pointerPresses_;
    }

    void setJoystick(float horizontal, float vertical);
    bool setAxis(std::string_view name, float value);
    void setKey(Key k, bool down);

    void setDeadZone(float radius);
    float deadZone() const { return deadZone_; }

    void newFrame();
    void reset() { *this = InputState{}; }

  private:
    static constexpr int kKeys = static_cast<int>(Key::Count);
    static int keyIndex(Key k);

    struct KeyState {
        bool down = false;
        uint32_t presses = 0;   // counts up->down transitions since the start
        uint32_t releases = 0;  // counts down->up transitions
        uint32_t seenPresses = 0;
        uint32_t seenReleases = 0;
        bool downThisFrame = false;
        bool upThisFrame = false;
    };

    Vec2 raw_;
    float deadZone_ = 0.1f;
    KeyState keys_[kKeys];
    Vec2 pointerPosition_;
    uint32_t pointerPresses_ = 0;
    uint32_t seenPointerPresses_ = 0;
    bool pointerDownThisFrame_ = false;
};

}  // namespace bh
