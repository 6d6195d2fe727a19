#pragma once
// A straight-line mover: slides its object from where it stands to a target at `moveSpeed`,
// turning toward the target's rotation on the way, and calls back on arrival. Nothing in the
// dining flow uses it (customers walk on the navigation mesh); it serves scripted walks.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace bh {
class Animator;
}

class CustomerAI : public bh::Component {
    BH_COMPONENT(CustomerAI)
  public:
    bh::Ref<bh::Object> target;
    bh::Vec3 LastPos, CurrPos, startPOs;
    bh::Quat StartRoatation;
    float moveSpeed = 4;  ///< metres per second
    float TotalDis = 10;  ///< metres from the start to the target
    bool IsReached = true;
    std::function<void()> onReached_Callbck;

    void Start() override;
    void Update() override;
    /// Starts a straight move from here to `newTarget`; `onReached` runs on arrival.
    void UpdateTarget(bh::Object* newTarget, std::function<void()> onReached);

  private:
    void beginMove();
    void endMove();
    bool moving_ = false;
    float t_ = 0;
};
