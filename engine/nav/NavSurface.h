#pragma once
// Marks walkable floor for the navigation mesh: the top face of a box placed by the object's
// world transform. The mesh is rebuilt (see NavMesh) whenever a surface is enabled or disabled;
// moving a surface afterwards has no effect until the next build.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bh {

class NavSurface : public Component {
    BH_COMPONENT(NavSurface)
  public:
    /// Box size in the object's local space, metres; the walkable face is the top one
    /// (local y = center.y + size.y / 2).
    Vec3 size{10, 0, 10};
    /// Box centre in the object's local space.
    Vec3 center;

    /// The four corners of the walkable face in world space, counter-clockwise seen from above.
    void topCorners(Vec3 out[4]) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bh
