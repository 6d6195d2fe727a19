#pragma once
// The guide line on the ground: while enabled and given a target, the walkable route from the
// player to the target, drawn by the line renderer under the player.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace bh {
class LineRenderer;
class NavMeshAgent;
}  // namespace bh

class ShowPath : public bh::Component {
    BH_COMPONENT(ShowPath)
  public:
    bh::Ref<bh::Object> target;
    bh::Ref<bh::NavMeshAgent> playerAgent;   ///< not read
    bh::Ref<bh::LineRenderer> lineRenderer;  ///< found among the children on the first frame
    std::vector<bh::Vec3> navigationPath;    ///< the route's corners, the player's spot first

    void Start() override;
    void Update() override;
    void UpdateTarget(bh::Object* newTarget) { target = newTarget; }
    /// Enables the component and its line.
    void Activate();
    /// Disables both and forgets the route.
    void Deactivate();
    /// Computes the route now (also what Update does each frame).
    void Refresh();

  private:
    bool hadTarget_ = false;
};
