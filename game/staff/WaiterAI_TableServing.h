#pragma once
// A hired waiter: it walks to the cookers in turn, loads products from the open ones, takes them
// to a queued table that ordered them, hands them over and goes on to the next cooker; products
// that no table needs go into the garbage bin. The loop starts at the first idle check (every
// 0.25 s) that finds a table in the order queue and a cooker open; from then on the machines,
// the tables and its own arrivals drive it.
#include "game/staff/Staff_Base.h"

class ProductionArea_Base;
class ProductDeliver_AtTable;
class GarbageSystem;

class WaiterAI_TableServing : public Staff_Base {
    BH_COMPONENT(WaiterAI_TableServing)
  public:
    static constexpr float kIdlePollSeconds = 0.25f;

    bool IsAtGarbadgeSpot = false;                           ///< stands at the garbage bin
    bh::Ref<ProductionArea_Base> productionArea_PickUpSpot;  ///< the machine it loads from
    bh::Ref<ProductDeliver_AtTable> productDeliver_AtTable;  ///< the table it serves

    /// Walks to the current cooker (cooker 0 in place of a locked one).
    void setNewTargetForNewCooker();
    /// Gives up the errand, advances to the next cooker and walks there.
    void TakeSomeDelay_and_MoneToNextCooker() override;
    /// Takes what it carries to a table that needs its first carried kind, to the next cooker
    /// when it carries nothing, or to the bin when no table needs it.
    void SetTargetOfTable() override;
    void SetTargetOf_GarbdgeSystem();
    void ReachedPickUpTarget(bh::Object* who = nullptr);
    void ReachedDropTarget(bh::Object* who = nullptr);
    void Reached_GarbadgeTarget(bh::Object* who = nullptr);

  protected:
    float pollSeconds() const override { return kIdlePollSeconds; }
    bool mayStart() const override;
    void begin() override { setNewTargetForNewCooker(); }
    void arrived(Errand errand) override;
    void atStation() override;

  private:
    void clearErrand();
    GarbageSystem* bin() const;
};
