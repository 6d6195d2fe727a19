#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

/// A screen panel that is shown and hidden as a whole.
class UI_Panel_base : public bh::Component {
    BH_COMPONENT(UI_Panel_base)
  public:
    virtual void Activate() { object().setActive(true); }
    virtual void Deactivate() { object().setActive(false); }
};
