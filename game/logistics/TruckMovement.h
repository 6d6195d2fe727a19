#pragma once
// The box truck's drive: from the reload point A to the unload point B (5 s, boxes shown), a
// 0.2 s pause with the doors open, unloading into the box pile until the truck is empty or the
// pile full, then back to A (5 s, doors shut) and round again for the whole level.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

class ProductReciever_Truck;

class TruckMovement : public bh::Component {
    BH_COMPONENT(TruckMovement)
  public:
    bh::Ref<bh::Object> TruckPos_A;  ///< reload point
    bh::Ref<bh::Object> TruckPos_B;  ///< unload point
    bh::Ref<bh::Object> RightDoor, LeftDoor;
    /// Unloading is on while true. It is honoured only while the truck stands at B.
    bool OneTime = true;

    void Start() override { moveTo_B_ToUnload(); }
    void Update() override;

    void moveTo_B_ToUnload();
    void moveTo_A_ToRelod();
    void DoorOpenAnim();
    void DoorCloseAnim();

    /// Standing at B after the pause, free to unload.
    bool atUnloadPoint() const { return atB_; }
    /// Round trips started (drives to B).
    int drivesToB() const { return drivesToB_; }

  private:
    void arrivedAtB();
    ProductReciever_Truck* receiver() const;

    bh::TweenHandle move_;
    float pause_ = 0;  ///< seconds left of the pause at B
    bool atB_ = false;
    int drivesToB_ = 0;
};
