#pragma once
// The level-start truck: drives in and throws the gather-able copies of the restaurant's objects
// onto the places of the real ones, one after another; after the last landing the level root
// starts its reveal and start sequences.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"
#include "game/core/Helper_Systems_Singleton.h"

class LevelStart_Truck_Unloading : public Helper_Systems::Singleton<LevelStart_Truck_Unloading> {
    BH_COMPONENT(LevelStart_Truck_Unloading)
  public:
    bh::Ref<bh::Object> Drop_Pos;  ///< where the truck stops
    bh::Ref<bh::Object> RightDoor, LeftDoor;
    bh::Ref<bh::Object> Placement_Pos;  ///< inside the truck; each copy starts its jump here
    bool OneTime = true;                ///< the previous copy has landed; the next may go

    void Start() override { MoveTruckTo_Drop_Pos(); }

    void MoveTruckTo_Drop_Pos();
    void Call_Unload();
    void Call_Load();
    void DoorOpenAnim();
    void GatherAble_Item_ReachedAt_MachineArea(bh::Object& item, bh::Vec3 iniscale);

    /// Copies sent and landed in this level start, for checks and tests.
    int copiesSent = 0;
    int copiesLanded = 0;

  private:
    bh::Sequence unloading();
};
