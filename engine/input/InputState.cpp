/*
 * Holds the raw stick, key and pointer readings and turns them into per-frame values. Writers
 * change the live state and count transitions; newFrame compares those counts with the ones it
 * last saw to latch the edges that readers get until the next frame. The dead zone is applied on
 * reading, so changing it affects a stick already held.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

namespace bh {

int InputState::keyIndex(Key k) {
    return std::clamp(static_cast<int>(k), 0, kKeys - 1);
}

// With a dead zone of 0.1, a raw (0.55, 0) gives (0.55 - 0.1) / 0.9 = 0.5.
Vec2 InputState::joystick() const {
    float len = raw_.length();
    if (len <= deadZone_ || len <= 0.0f) return {};
    // The stick's corners lie outside the unit circle; they read as its rim.
    float scaled = std::min(1.0f, (std::min(len, 1.0f) - deadZone_) / (1.0f - deadZone_));
    return raw_ * (scaled / len);
}

float InputState::axis(std::string_view name) const {
    if (name == "Horizontal") return joystick().x;
    if (name == "Vertical") return joystick().y;
    return 0.0f;
}

float InputState::axisRaw(std::string_view name) const {
    if (name == "Horizontal") return raw_.x;
    if (name == "Vertical") return raw_.y;
    return 0.0f;
}

void InputState::setJoystick(float horizontal, float vertical) {
    // NaN from a broken device or a bad driver line reads as centred.
    if (!std::isfinite(horizontal)) horizontal = 0;
    if (!std::isfinite(vertical)) vertical = 0;
    raw_ = {std::clamp(horizontal, -1.0f, 1.0f), std::clamp(vertical, -1.0f, 1.0f)};
}

bool InputState::setAxis(std::string_view name, float value) {
    Vec2 v = raw_;
    if (name == "Horizontal")
        v.x = value;
    else if (name == "Vertical")
        v.y = value;
    else
        return false;
    setJoystick(v.x, v.y);
    return true;
}

void InputState::setKey(Key key, bool down) {
    KeyState& k = keys_[keyIndex(key)];
    if (down == k.down) return;
    k.down = down;
    if (down)
        ++k.presses;
    else
        ++k.releases;
}

void InputState::setDeadZone(float radius) {
    if (!std::isfinite(radius)) return;
    // The cap of 0.99 keeps the divisor 1 - deadZone_ in joystick() above zero.
    deadZone_ = std::clamp(radius, 0.0f, 0.99f);
}

void InputState::newFrame() {
    pointerDownThisFrame_ = pointerPresses_ != seenPointerPresses_;
    seenPointerPresses_ = pointerPresses_;
    // A key pressed and released between two frames reports both edges in the same frame, though
    // key() reads false.
    for (KeyState& k : keys_) {
        k.downThisFrame = k.presses != k.seenPresses;
        k.upThisFrame = k.releases != k.seenReleases;
        k.seenPresses = k.presses;
        k.seenReleases = k.releases;
    }
}

}  // namespace bh
