/*
 * Pointer clicks and presses from code share one interactable check before listeners run.
 */
#include "engine/ui/UIButton.h"

#include "engine/data/Register.h"

namespace bh {

bool UIButton::press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

BH_REGISTER_COMPONENT_BASE(UIButton, UISelectable) {}

}  // namespace bh
