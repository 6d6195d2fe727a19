#pragma once
#include <string>
// An unlockable area (a cooker, a table, a waiter, a worker, the truck's box area): its lock
// state and remaining price, and what it switches on when it opens. The level root brings every
// area into its saved state at level start (Initialize); the pay pad lowers the price
// (UpdateCash) and opens the area when the last coin lands (UnlockAreas).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"

namespace bh {
class Text3D;
}
class NewUnlockSystem;
class Area_Upgrade_System;
class ProductionArea_Upgrade_Parameters;
class Upgrade_System_Base;
class UpgradeLadder_Base;
class ProductReciever_Base;

class UnlockedParameters_Base : public bh::Component {
    BH_COMPONENT(UnlockedParameters_Base)
  public:
    bool isUnlockedOnce = false;  ///< the truck area's one-time set-up has run
    Status AreaStatus = Status::Locked;
    int Area_Unlock_Cost = 0;  ///< the price still to pay; level data gives the full price
    bh::Ref<NewUnlockSystem> newUnlockSystem;
    bh::Ref<bh::Object> canvas_PopImg;  ///< the floating picture over a locked area
    bh::Ref<Area_Upgrade_System> area_Upgrade_System;
    RawMaterial Production_Item = RawMaterial::None;  ///< what the area makes
    bh::Ref<bh::Text3D> UnlockCost_Text;
    bh::Ref<ProductionArea_Upgrade_Parameters> productionArea_Upgrades;
    bool IsPrimaryUnlockable = false;  ///< counts toward "every primary area is open"
    bool IsPrimaryUnlocked = false;

    /// Brings the area into its locked or unlocked state; safe to repeat.
    virtual void Initialize();
    /// The pad charged `deductedCashAmount`: the remaining price falls by it.
    virtual void UpdateCash(int deductedCashAmount);
    /// Opens the area for good.
    virtual void UnlockAreas();

  protected:
    void hidePad();
    /// A helper's unlock (waiter or box worker): at start, a hired helper's pad, ladder and stack
    /// come back and the pay pad hides; a helper not hired yet shows its pay pad.
    void initializeHelper(Upgrade_System_Base* pad, UpgradeLadder_Base* ladder,
                          ProductReciever_Base* stack);
    /// The helper paid for: its stack brings it into play, its upgrade pad and ladder open, and
    /// the unlock is reported as `unlockEvent` with the level's number.
    void unlockHelper(Upgrade_System_Base* pad, UpgradeLadder_Base* ladder,
                      ProductReciever_Base* stack, const std::string& unlockEvent);
    /// Unlock confetti over `obj`, when the level has a celebration.
    void confetti(bh::Object& obj);
    static void show(const bh::Ref<bh::Object>& obj, bool on);
};
