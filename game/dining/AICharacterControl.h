#pragma once
// The navigation controller that walks a character to a target and calls back once when it
// gets there. It drives the character's navigation agent (which moves it along the path) and
// its humanoid mover (which turns it and animates the walk). Used by customers, waiters,
// workers and, at the end of a level, the player.
//
// Arrival means: the agent has a computed path, no computation is pending, and its remaining
// distance is within its stopping distance. A target that cannot be reached never arrives.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/nav/HumanoidMover.h"
#include "engine/nav/NavMeshAgent.h"

class AICharacterControl : public bh::Component {
    BH_COMPONENT(AICharacterControl)
  public:
    using ReachedCallback = std::function<void(bh::Object&)>;

    bh::Ref<bh::NavMeshAgent> agent;       ///< on the object or its children, found at start
    bh::Ref<bh::HumanoidMover> character;  ///< on the object, found at start
    bh::Ref<bh::Object> target;            ///< where to walk; absent: stand still
    bool ReachedTarget = false;            ///< the character stands at the target
    ReachedCallback _ReachedCallBack;      ///< called once on arrival with the character
    std::function<void()> _ReachedCallBack_AroundTable_Forcefully;  ///< not used
    bool OneTime = false;  ///< the callback has not fired for this target
    float Dis = 0;         ///< the agent's remaining distance, metres

    /// Walk to `newTarget`, then call `onReached` once with this character's object. Replaces
    /// any earlier target and callback.
    void SetTarget(bh::Object* newTarget, ReachedCallback onReached);

    void Start() override;
    void Update() override;

  private:
    void lookUp();
    bool lookedUp_ = false;
};
