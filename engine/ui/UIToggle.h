#pragma once
// UIToggle: an on/off switch. A click flips `isOn`; `graphic` (the check mark or "on" picture)
// is shown while on and hidden while off; onValueChanged hears every change.
#include "engine/core/Object.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UISelectable.h"

namespace bh {

class UIToggle : public UISelectable {
    BH_COMPONENT(UIToggle)
  public:
    bool isOn = true;
    Ref<Object> graphic;
    UIEvent<bool> onValueChanged;

    /// Sets the state; a change runs onValueChanged when `notify`.
    void setIsOn(bool on, bool notify = true);
    /// Flips the state if interactable; false otherwise.
    bool press();
    void click() override { press(); }
    void Start() override;

  private:
    void showGraphic();
};

}  // namespace bh
