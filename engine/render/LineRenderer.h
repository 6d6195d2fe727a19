#pragma once
// LineRenderer: a flat strip along a list of world-space points, drawn just above the ground
// (each segment is a thin box from one point to the next). Its object's transform is not used.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bh {

class LineRenderer : public Component {
    BH_COMPONENT(LineRenderer)
  public:
    std::vector<Vec3> positions;  ///< world space, metres
    float width = 0.3f;           ///< metres across
    float lift = 0.03f;           ///< metres above the points, so the strip sits on the floor
    Color color{1, 1, 1, 0.9f};

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositions(const std::vector<Vec3>& points) { positions = points; }
};

}  // namespace bh
