/*
 * Turns SDL events and polled device state into the game's joystick axes and two keys. handle()
 * takes events one at a time and keeps what must outlast them: the open gamepad, and a free drag
 * that starts only when the UI does not take a press and the scene has no joystick. update() then
 * polls the keyboard and pad and writes the longest of the touch, key and pad vectors to
 * bh::Input. releaseAll() clears the drag and those outputs, but the next update() reads the
 * devices afresh.
 */
#include "app/desktop/InputRouter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIJoystick.h"
#include "engine/ui/UISystem.h"

namespace app::desktop {

namespace {
constexpr float kStickDeadZone = 0.18f;
float stickAxis(Sint16 raw) {
    // Raw values run from -32768 to 32767, so a full negative tilt would give -1.00003 without the
    // clamp.
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}
}  // namespace

InputRouter::~InputRouter() {
    if (pad_) SDL_GameControllerClose(pad_);
}

void InputRouter::openPad(int index) {
    // One pad is held at a time: while it is open, others are ignored. `index` is an SDL device
    // index, not an instance id.
    if (pad_ || !SDL_IsGameController(index)) return;
    pad_ = SDL_GameControllerOpen(index);
}

bool InputRouter::sceneHasJoystick() const {
    if (!world_) return false;
    return !world_->findObjectsOfType<bh::UIJoystick>(true).empty();
}

void InputRouter::handle(const SDL_Event& e, float pixelScale, bool uiEnabled) {
    bh::UISystem* ui = world_ ? world_->findSystem<bh::UISystem>() : nullptr;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index; for a removed one it is an instance
            // id, hence the comparison below.
            openPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && SDL_GameControllerGetJoystick(pad_) &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                // The player stops (the next update reads no stick), and a pad that was plugged
                // in while this one steered takes over: it sent its "added" event long ago.
                for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
                    if (SDL_JoystickGetDeviceInstanceID(i) != e.cdevice.which) openPad(i);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || !uiEnabled) break;
            {
                bh::Vec2 p{static_cast<float>(e.button.x) * pixelScale,
                           static_cast<float>(e.button.y) * pixelScale};
                bool taken = ui && ui->pointerDown(p);
                if (!taken && !sceneHasJoystick()) {
                    freeActive_ = true;
                    freeBase_ = p;
                    freeValue_ = {};
                    freeScale_ = pixelScale;
                }
            }
            break;
        case SDL_MOUSEMOTION: {
            bh::Vec2 p{static_cast<float>(e.motion.x) * pixelScale,
                       static_cast<float>(e.motion.y) * pixelScale};
            if (uiEnabled && ui) ui->pointerMove(p);
            if (freeActive_) {
                // At a pixel scale of 2 full tilt is 140 pixels, so a 70-pixel drag gives 0.5.
                // Longer drags are cut to length 1 and keep their direction.
                bh::Vec2 d = (p - freeBase_) * (1.0f / (kFreeRange * pixelScale));
                float len = d.length();
                freeValue_ = len > 1 ? d * (1.0f / len) : d;
            }
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            // Not gated by `uiEnabled`, so a pointer the UI still holds is released even while its
            // other events are off.
            if (ui && ui->isPointerHeld())
                ui->pointerUp({static_cast<float>(e.button.x) * pixelScale,
                               static_cast<float>(e.button.y) * pixelScale});
            freeActive_ = false;
            freeValue_ = {};
            break;
        default:
            break;
    }
}

void InputRouter::releaseAll() {
    if (world_)
        if (auto* ui = world_->findSystem<bh::UISystem>(); ui && ui->isPointerHeld())
            ui->pointerUp({-1e6f, -1e6f});
    freeActive_ = false;
    freeValue_ = {};
    bh::Input::setJoystick(0, 0);
    bh::Input::setKey(bh::Key::Space, false);
    bh::Input::setKey(bh::Key::S, false);
}

void InputRouter::update() {
    // Keyboard: WASD and the arrows, each direction 0 or 1.
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    // Opposite keys cancel: D and A together give 0.
    bh::Vec2 keys{static_cast<float>((k[SDL_SCANCODE_D] || k[SDL_SCANCODE_RIGHT]) -
                                     (k[SDL_SCANCODE_A] || k[SDL_SCANCODE_LEFT])),
                  static_cast<float>((k[SDL_SCANCODE_W] || k[SDL_SCANCODE_UP]) -
                                     (k[SDL_SCANCODE_S] || k[SDL_SCANCODE_DOWN]))};
    // W and D together have length 1.41, so each becomes 0.71 and a diagonal steers no harder than
    // a straight line.
    if (keys.length() > 1) keys = keys * (1.0f / keys.length());

    bh::Vec2 pad;
    if (pad_) {
        // SDL's stick Y grows downward, so it is negated to agree with W as +1.
        pad = {stickAxis(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX)),
               -stickAxis(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY))};
        float len = pad.length();
        // Tilt is measured from the edge of the dead zone, so it starts at 0 without a jump:
        // length 0.59 becomes (0.59 - 0.18) / 0.82 = 0.5. The min is for diagonals, where the two
        // axes together can exceed length 1.
        if (len < kStickDeadZone)
            pad = {};
        else
            pad = pad * (std::min((len - kStickDeadZone) / (1 - kStickDeadZone), 1.0f) / len);
    }

    bh::Vec2 touch = freeValue_;
    if (auto* ui = world_ ? world_->findSystem<bh::UISystem>() : nullptr)
        if (auto* j = dynamic_cast<bh::UIJoystick*>(ui->pressedSelectable()); j && j->isDragging())
            touch = j->value();

    // The strongest device wins, so a resting stick does not weaken the keys.
    bh::Vec2 axes = touch;
    // Both comparisons are strict, so on a tie touch beats the keys and the keys beat the pad.
    if (keys.length() > axes.length()) axes = keys;
    if (pad.length() > axes.length()) axes = pad;
    bh::Input::setJoystick(axes.x, axes.y);
    bh::Input::setKey(bh::Key::Space, k[SDL_SCANCODE_SPACE] != 0);
    bh::Input::setKey(bh::Key::S, k[SDL_SCANCODE_S] != 0);
}

void InputRouter::rumble(float strength, int milliseconds) {
    if (!pad_) return;
    // Clamping first keeps the product within 16 bits; a strength of 0.5 gives 32767 for both
    // motors.
    auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    SDL_GameControllerRumble(pad_, level, level, static_cast<Uint32>(std::max(milliseconds, 1)));
}

}  // namespace app::desktop
