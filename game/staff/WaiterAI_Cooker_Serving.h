#pragma once
// A hired box worker: it carries boxes from the level's box pile to the drop areas that feed
// the cookers, visiting the cookers in turn (cooker 0 in place of a locked one). It loads at the
// pile until it is full or the pile is empty, then unloads at the next cooker's drop area until
// it carries nothing (back to the pile) or the row is full (on to the next cooker). The loop
// starts at the first idle check (every 2 s) that finds a cooker open.
#include "game/staff/Staff_Base.h"

class ProductionArea_Boxes;
class DropArea_Boxes;

class WaiterAI_Cooker_Serving : public Staff_Base {
    BH_COMPONENT(WaiterAI_Cooker_Serving)
  public:
    static constexpr float kIdlePollSeconds = 2.0f;

    bh::Ref<ProductionArea_Boxes> productionArea_PickUpSpot;  ///< the box pile
    bh::Ref<DropArea_Boxes> dropArea_Boxes_DropSpot;          ///< the drop area it unloads at

    void Start() override;

    /// Walks to the box pile's standing point.
    void setTargetToBoxesArea_PickUp_Pos() override;
    /// Advances to the next cooker and walks to its drop area.
    void TakeSomeDelay_and_MoneToNextCooker() override;
    /// Walks to the current cooker's drop area.
    void setNewTargetForNewCooker();
    void ReachedPickUpTarget(bh::Object* who = nullptr);
    void ReachedDropTarget(bh::Object* who = nullptr);
    /// Clears the errand and goes to the next cooker.
    void SetTargetOf_Boxes_Position();

  protected:
    float pollSeconds() const override { return kIdlePollSeconds; }
    bool mayStart() const override { return IsAnyMachineActive(); }
    void begin() override { setTargetToBoxesArea_PickUp_Pos(); }
    void arrived(Errand errand) override;
    void atStation() override;
    bool reissuesWalks() const override { return true; }

  private:
    static ProductionArea_Boxes* levelPile();
};
