#pragma once
// A cooking machine's unlock parameters. While locked the machine and its production areas are
// hidden and its pay pad shows; once open they pop into place, its upgrade pad appears and its
// product joins the recipes orders pick from.
#include "engine/core/Handle.h"
#include "game/progression/UnlockedParameters_Base.h"

class ProductionArea_Base;
class DropArea_Boxes;

class UnlockedParameters_Cooker : public UnlockedParameters_Base {
    BH_COMPONENT(UnlockedParameters_Cooker)
  public:
    bh::Ref<bh::Object> MachineArea;           ///< the machine, hidden while locked
    bh::Ref<bh::Object> ProductionAreas;       ///< its production areas, hidden while locked
    bh::Ref<ProductionArea_Base> ProductArea;  ///< the machine's output area
    bh::Ref<DropArea_Boxes> dropArea_Boxes;    ///< where boxes are dropped for it
    bh::Ref<bh::Object> WaiterStaning_position;
    bh::Ref<bh::Object> WaiterStaning_Pos_For_Boxes;

    void Start() override { Initialize(); }
    void Initialize() override;
    void UnlockAreas() override;

  private:
    void showMachine(bool on);
};
