#pragma once
// A box that characters walk around. While active and enabled:
//  - carving (the default): the box's footprint, widened by the mesh's agent radius, is cut out
//    of the navigation mesh. Obstacles present when the mesh is built are part of it from the
//    start; those enabled, disabled or moved later change the tiles they touch within a few
//    frames (Detour's tile cache).
//  - not carving: the mesh stays whole and moving agents steer around the box as they steer
//    around each other (a standing member of the crowd). An obstacle on an object whose own
//    navigation agent is enabled takes no part then, as the agent already does.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshKey.h"

namespace bh {

class NavObstacle : public Component {
    BH_COMPONENT(NavObstacle)
  public:
    /// Box size in the object's local space, metres.
    Vec3 size{1, 1, 1};
    /// Box centre in the object's local space.
    Vec3 center;
    bool carving = true;

    /// The box in world space: centre, half extents (scaled) and yaw in degrees. Boxes turn
    /// about y only; other rotation is ignored.
    void worldBox(Vec3& worldCenter, Vec3& halfExtents, float& yawDegrees) const;

    void OnEnable() override;
    void OnDisable() override;

    /// What the mesh keeps for the box: its carved pieces or its place in the crowd. Written
    /// by NavMesh alone (engine/nav/NavMeshCarving.cpp), which alone can make the key.
    struct CarveState {
        std::vector<unsigned int> pieces;  // tile-cache obstacles carved for this box
        Vec3 carvedCenter;                 // pose the pieces were carved at
        float carvedYaw = 0;
        int proxy = -1;  // crowd index while standing in the crowd
        bool registered = false;

        /// worldBox() as last worked out, and the local transforms of the object and its
        /// parents it came from: while none of them (nor size or center) changes, the box is
        /// the same to the bit and is not worked out again.
        struct Link {
            const Object* object;
            Vec3 localPosition;
            Quat localRotation;
            Vec3 localScale;
        };
        static constexpr int kMaxLinks = 8;  // deeper objects work their box out every time
        Link links[kMaxLinks];
        int linkCount = 0;  // 0: nothing remembered
        Vec3 boxSize, boxCenter;
        Vec3 worldCenter, halfExtents;
        float yawDegrees = 0;
        long long boxPass = -1;  // the mesh's obstacle pass that last looked at the box
        /// Whether the object's own agent is enabled, as found at agent change `ownAgentStamp`
        /// of the mesh (-1: not yet).
        bool ownAgent = false;
        long long ownAgentStamp = -1;
    };
    CarveState& carveState(NavMeshKey) { return state_; }
    const CarveState& carveState(NavMeshKey) const { return state_; }

  private:
    CarveState state_;
};

}  // namespace bh
