#pragma once
// A production area's upgrade pad: paying it raises the machine's shelf capacity one step. It
// also brings the shelf back to its saved count when it initialises.
#include "engine/core/Handle.h"
#include "game/progression/Upgrade_System_Base.h"

namespace bh {
class UIText;
}
class ProductionArea_Upgrade_Parameters;
class ProductionArea_Base;

class Area_Upgrade_System : public Upgrade_System_Base {
    BH_COMPONENT(Area_Upgrade_System)
  public:
    bh::Ref<ProductionArea_Upgrade_Parameters> production_AreaUpgrades;
    bh::Ref<ProductionArea_Base> productionArea_Base;  ///< the machine whose shelf it restores
    bh::Ref<bh::UIText> Max_ProductCapacity_Text;      ///< capacity of the current step
    bh::Ref<bh::UIText> Curr_ProductCapacity_Text;     ///< products on the shelf
    bool onetime = true;

    UpgradeLadder_Base* ladder() const override;
    void Update_MaxProductCapacity_Text();
    /// The shelf count changed; the pad shows the current step's filled count.
    virtual void Update_Curr_ProductCapacity_Text();

  protected:
    void prepare() override;
    void completed() override;
    void saveRemaining() override;
};
