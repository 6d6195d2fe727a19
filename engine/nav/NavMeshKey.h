#pragma once

namespace bh {

class NavMesh;

/// Proof that the caller is NavMesh: only it can make one. NavMeshAgent and NavObstacle open the
/// state the mesh keeps for them to a holder of it, and to nobody else.
class NavMeshKey {
    friend class NavMesh;
    NavMeshKey() = default;
};

}  // namespace bh
