#pragma once
// InputRouter: the player's devices into the game. The pointer (mouse, or a finger, which SDL
// also reports as the mouse) goes to the UI first: presses on buttons click them and a drag in
// the touch-control area steers with its on-screen joystick. WASD, the arrow keys and a
// gamepad's left stick steer too. Every frame the strongest of those becomes the "Horizontal"
// and "Vertical" axes of bh::Input. A gamepad also takes the game's haptics as rumble.
//
// A scene without any joystick in its UI (a bare test scene) steers with a drag anywhere that
// no UI takes, drawn by the front end in the same style.
#include <SDL.h>

#include "engine/core/Math.h"

namespace bh {
class World;
}

namespace app::desktop {

class InputRouter {
  public:
    InputRouter() = default;
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;
    ~InputRouter();

    void attach(bh::World& world) { world_ = &world; }
    /// `pixelScale`: drawable pixels per window coordinate (HiDPI screens). With `uiEnabled`
    /// false (the pause menu is up) the game's UI gets no pointer events.
    void handle(const SDL_Event& e, float pixelScale, bool uiEnabled);
    /// Writes the axes and keys for the coming frame.
    void update();
    /// Releases every held input (focus lost, pause menu opened).
    void releaseAll();

    /// A rumble on the open gamepad: strength 0..1 for `milliseconds`.
    void rumble(float strength, int milliseconds);
    bool hasGamepad() const { return pad_ != nullptr; }

    // The fallback joystick, in window pixels, for drawing.
    bool freeStickActive() const { return freeActive_; }
    bh::Vec2 freeStickBase() const { return freeBase_; }
    bh::Vec2 freeStickKnob() const { return freeBase_ + freeValue_ * (kFreeRange * freeScale_); }
    static constexpr float kFreeRange =
        70.0f;  ///< window coordinates from base to knob at full tilt

  private:
    bool sceneHasJoystick() const;
    void openPad(int index);

    bh::World* world_ = nullptr;
    SDL_GameController* pad_ = nullptr;
    bool freeActive_ = false;
    bh::Vec2 freeBase_, freeValue_;
    float freeScale_ = 1;  // pixels per window coordinate when the drag began
};

}  // namespace app::desktop
