/*
 * Reads the current frame's input for the idle timers and keeps no state between calls.
 */
#include "publisher/ads/PlayerActivity.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

bool PlayerActivity::touchStarted() {
    return bh::Input::GetMouseButtonDown() || bh::Input::GetKeyDown(bh::Key::Space);
}

bool PlayerActivity::holding(bh::World& world) {
    // Without a UI system the pointer check is skipped, leaving the axes and Space.
    const bh::UISystem* ui = world.findSystem<bh::UISystem>();
    if (ui && ui->isPointerHeld()) return true;
    if (bh::Input::GetAxisRaw("Horizontal") != 0 || bh::Input::GetAxisRaw("Vertical") != 0)
        return true;
    return bh::Input::GetKey(bh::Key::Space);
}
