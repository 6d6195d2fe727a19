#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace bh {

namespace {

constexpr int kKeys = static_cast<int>(Key::Count);
constexpr float kDefaultDeadZone = 0.1f;

struct KeyState {
    bool down = false;
    uint32_t presses = 0;   // counts up->down transitions since the start
    uint32_t releases = 0;  // counts down->up transitions
    uint32_t seenPresses = 0;
    uint32_t seenReleases = 0;
    bool downThisFrame = false;
    bool upThisFrame = false;
};

struct State {
    Vec2 raw;
    float deadZone = kDefaultDeadZone;
    KeyState keys[kKeys];
};

State& state() {
    static State s;
    return s;
}

int keyIndex(Key k) {
    return std::clamp(static_cast<int>(k), 0, kKeys - 1);
}

}  // namespace

Vec2 Input::joystick() {
    const State& s = state();
    float len = s.raw.length();
    if (len <= s.deadZone || len <= 0.0f) return {};
    // The stick's corners lie outside the unit circle; they read as its rim.
    float scaled = std::min(1.0f, (std::min(len, 1.0f) - s.deadZone) / (1.0f - s.deadZone));
    return s.raw * (scaled / len);
}

float Input::GetAxis(std::string_view name) {
    if (name == "Horizontal") return joystick().x;
    if (name == "Vertical") return joystick().y;
    return 0.0f;
}

float Input::GetAxisRaw(std::string_view name) {
    if (name == "Horizontal") return state().raw.x;
    if (name == "Vertical") return state().raw.y;
    return 0.0f;
}

bool Input::GetKey(Key key) {
    return state().keys[keyIndex(key)].down;
}
bool Input::GetKeyDown(Key key) {
    return state().keys[keyIndex(key)].downThisFrame;
}
bool Input::GetKeyUp(Key key) {
    return state().keys[keyIndex(key)].upThisFrame;
}

void Input::setJoystick(float horizontal, float vertical) {
    // NaN from a broken device or a bad driver line reads as centred.
    if (!std::isfinite(horizontal)) horizontal = 0;
    if (!std::isfinite(vertical)) vertical = 0;
    state().raw = {std::clamp(horizontal, -1.0f, 1.0f), std::clamp(vertical, -1.0f, 1.0f)};
}

bool Input::setAxis(std::string_view name, float value) {
    Vec2 v = state().raw;
    if (name == "Horizontal")
        v.x = value;
    else if (name == "Vertical")
        v.y = value;
    else
        return false;
    setJoystick(v.x, v.y);
    return true;
}

void Input::setKey(Key key, bool down) {
    KeyState& k = state().keys[keyIndex(key)];
    if (down == k.down) return;
    k.down = down;
    if (down)
        ++k.presses;
    else
        ++k.releases;
}

void Input::setDeadZone(float radius) {
    if (!std::isfinite(radius)) return;
    state().deadZone = std::clamp(radius, 0.0f, 0.99f);
}

float Input::deadZone() {
    return state().deadZone;
}

void Input::newFrame() {
    for (KeyState& k : state().keys) {
        k.downThisFrame = k.presses != k.seenPresses;
        k.upThisFrame = k.releases != k.seenReleases;
        k.seenPresses = k.presses;
        k.seenReleases = k.releases;
    }
}

void Input::reset() {
    state() = State{};
}

}  // namespace bh
