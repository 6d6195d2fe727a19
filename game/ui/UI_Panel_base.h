#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

/// A screen panel that is shown and hidden as a whole (the gameplay panel, the level-complete
/// panel, the wallet, the coin-bonus offer).
class UI_Panel_base : public bh::Component {
    BH_COMPONENT(UI_Panel_base)
  public:
    /// Brings the panel into its starting state; the base does nothing.
    virtual void Initialize() {}
    virtual void Actiavte() { object().setActive(true); }
    virtual void Deactivate() { object().setActive(false); }
    /// The same as Actiavte.
    void Activate() { Actiavte(); }
};
