/*
 * Forwards each static call to the InputState of the current context, looked up afresh every time,
 * so changing the current context changes which input is read and written. Setters alter the live
 * state at once, while the down and up queries answer from what the last newFrame latched.
 */
#include "engine/input/Input.h"

#include "engine/core/Context.h"
#include "engine/input/InputState.h"

namespace bh {

namespace {
InputState& state() {
    return Context::current().input();
}
}  // namespace

Vec2 Input::joystick() {
    return state().joystick();
}
float Input::GetAxis(std::string_view name) {
    return state().axis(name);
}
float Input::GetAxisRaw(std::string_view name) {
    return state().axisRaw(name);
}

bool Input::GetKey(Key key) {
    return state().key(key);
}
bool Input::GetKeyDown(Key key) {
    return state().keyDown(key);
}
bool Input::GetMouseButtonDown() {
    return state().pointerDown();
}
Vec2 Input::mousePosition() {
    return state().pointerPosition();
}
void Input::pointerPressed(Vec2 pixel) {
    state().pointerPressed(pixel);
}
bool Input::GetKeyUp(Key key) {
    return state().keyUp(key);
}

void Input::setJoystick(float horizontal, float vertical) {
    state().setJoystick(horizontal, vertical);
}
bool Input::setAxis(std::string_view name, float value) {
    return state().setAxis(name, value);
}
void Input::setKey(Key key, bool down) {
    state().setKey(key, down);
}

void Input::setDeadZone(float radius) {
    state().setDeadZone(radius);
}
float Input::deadZone() {
    return state().deadZone();
}

// Call once per frame: a second call finds no new presses and clears the edges the first one
// latched.
void Input::newFrame() {
    state().newFrame();
}
void Input::reset() {
    state().reset();
}

}  // namespace bh
