#pragma once
// UIButton: runs its onClick listeners when clicked (pointer pressed and released over it) or
// pressed by code, e.g. the headless driver's "press a button by name".
#include "engine/ui/UIEvent.h"
#include "engine/ui/UISelectable.h"

namespace bh {

class UIButton : public UISelectable {
    BH_COMPONENT(UIButton)
  public:
    UIEvent<> onClick;

    /// Clicks the button: runs onClick and returns true if it is interactable, else returns
    /// false and does nothing.
    bool press();
    void click() override { press(); }
};

}  // namespace bh
