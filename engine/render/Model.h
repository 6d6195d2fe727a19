#pragma once
// Model: one primitive shape drawn at its object's transform. A model of several parts is a
// hierarchy of objects, each with its own Model (a truck is a body box, a cab box and four
// cylinder wheels as children).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bh {

/// The primitives a Model can be. Unit sizes: a Box is 1 x 1 x 1, a Cylinder and a Capsule
/// stand along y, 1 wide and 1 high (the capsule's caps are half-spheres of its width), a
/// Sphere has a diameter of 1, a Quad lies in the local x-y plane facing -z.
enum class ModelShape : int { Box = 0, Cylinder = 1, Sphere = 2, Capsule = 3, Quad = 4 };

class Model : public Component {
    BH_COMPONENT(Model)
  public:
    ModelShape shape = ModelShape::Box;
    Vec3 size = Vec3::one();  ///< metres along local x, y and z, before the object's scale
    Color color{0.9f, 0.9f, 0.9f, 1};
    Vec3 offset;    ///< centre of the shape in the object's local space, metres
    Quat rotation;  ///< turn of the shape about its centre, in the object's space
    bool castShadows = true;
};

}  // namespace bh
