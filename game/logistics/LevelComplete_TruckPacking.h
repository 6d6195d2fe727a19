#pragma once
// The packing at the end of a level, on the level-start truck: one after another, in the order
// the truck unloaded them, the gather-able copies take the real objects' places, shrink and jump
// into the truck, which shakes ("ShakeBody") as each lands. When the last one is in, the
// new-item pop-up opens.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"
#include "game/core/Helper_Systems_Singleton.h"

class LevelComplete_TruckPacking : public Helper_Systems::Singleton<LevelComplete_TruckPacking> {
    BH_COMPONENT(LevelComplete_TruckPacking)
  public:
    static constexpr float kJumpHeight = 5.0f;
    static constexpr float kDoorSeconds = 0.5f;

    bh::Ref<bh::Object> RightDoor, LeftDoor;
    bh::Ref<bh::Object> Placement_Pos;  ///< where packed objects land, inside the truck
    bool OneTime = true;                ///< the previous object has landed; the next may go
    int counter = 0;                    ///< objects sent

    /// Runs the packing (once per level; later calls do nothing).
    void PackMachines_In_Truck();
    void MachineReached_InTruck();
    void DoorOpenAnim();

    bool started() const { return started_; }
    /// Objects landed in the truck, shakes played and whether the pop-up was opened.
    int landed = 0;
    int shakes = 0;
    bool popUpOpened = false;

  private:
    bh::Sequence packing();
    void openPopUp();
    bool started_ = false;
};
