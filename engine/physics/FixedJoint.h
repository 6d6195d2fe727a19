#pragma once
#include "engine/physics/Joint.h"

namespace bh {

/// Holds its object's body fixed in world space until the joint is destroyed.
class FixedJoint : public Joint {
    BH_COMPONENT(FixedJoint)
};

}  // namespace bh
