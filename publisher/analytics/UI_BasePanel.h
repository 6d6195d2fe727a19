#pragma once
// The small panel base of the age panel and the ad loading panel.
#include "engine/core/Component.h"

class UI_BasePanel : public bh::Component {
    BH_COMPONENT(UI_BasePanel)
  public:
    virtual void Initialize() {}
    /// Shows the panel's object.
    virtual void Activate();
    /// Hides the panel's object.
    virtual void Deactivate();
};
