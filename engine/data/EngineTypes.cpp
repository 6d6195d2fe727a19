// Registration of the engine's own components whose facilities do not register them beside
// their classes (physics registers its colliders, bodies and joints itself).
#include "engine/anim/Animator.h"
#include "engine/data/Register.h"

BH_REGISTER_ENUM_NAMED(bh::AvatarIKGoal, "AvatarIKGoal",
                       {{"LeftFoot", 0}, {"RightFoot", 1}, {"LeftHand", 2}, {"RightHand", 3}});

BH_REGISTER_COMPONENT(bh::Animator) {
    type.field("speed", &bh::Animator::speed);
    type.field("states", &bh::Animator::states);
}
