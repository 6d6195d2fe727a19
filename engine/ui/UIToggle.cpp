/*
 * Start and each real change of state end in showGraphic, which makes the graphic's active state
 * follow isOn.
 */
#include "engine/ui/UIToggle.h"

#include "engine/data/Register.h"

namespace bh {

void UIToggle::Start() {
    showGraphic();
}

void UIToggle::showGraphic() {
    if (Object* g = graphic.get()) g->setActive(isOn);
}

void UIToggle::setIsOn(bool on, bool notify) {
    if (on == isOn) return;
    isOn = on;
    // State and graphic are settled before listeners run, so a handler reads the new value.
    showGraphic();
    if (notify) onValueChanged.Invoke(isOn);
}

bool UIToggle::press() {
    if (!IsInteractable()) return false;
    setIsOn(!isOn);
    return true;
}

BH_REGISTER_COMPONENT_BASE(UIToggle, UISelectable) {
    type.field("isOn", &UIToggle::isOn);
    type.field("graphic", &UIToggle::graphic);
}

}  // namespace bh
