#pragma once
#include "engine/core/Component.h"

/// A production area's upgrade pad. Paying on it and its texts come with the upgrade pads; the
/// machines only ask it to refresh its shelf-count text.
class Area_Upgrade_System : public bh::Component {
    BH_COMPONENT(Area_Upgrade_System)
  public:
    /// The shelf count changed; the pad shows the current step's filled count.
    virtual void Update_Curr_ProductCapacity_Text() {}
};
