#pragma once
// The rate-this-game wrapper over the rate-us pop-up service (sdk::RateGamePopup). Nothing in
// this game calls it.
#include "engine/core/Component.h"

class QL_RateUs : public bh::Component {
    BH_COMPONENT(QL_RateUs)
  public:
    /// One more custom event; the service shows its pop-up when its own conditions are met.
    void IncreaseCustomEvents();
    static void ForceShowPopup();
    void PopupClosedMethod();
};
