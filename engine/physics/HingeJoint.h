#pragma once
#include "engine/physics/Joint.h"

namespace bh {

/// A hinge. The simple bodies have no rotation dynamics, so a hinge holds its body in place like
/// a fixed joint; breaking it (destroying the joint) lets the body fall.
class HingeJoint : public Joint {
    BH_COMPONENT(HingeJoint)
};

}  // namespace bh
