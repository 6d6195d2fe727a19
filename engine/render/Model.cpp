/*
 * Registers Model's fields and its shape names, which the renderer's visit() turns into mesh
 * parts.
 */
#include "engine/render/Model.h"

#include "engine/data/Register.h"

namespace bh {

// The numbers must match ModelShape's values, or a name selects another shape.
BH_REGISTER_ENUM(ModelShape,
                 {{"Box", 0}, {"Cylinder", 1}, {"Sphere", 2}, {"Capsule", 3}, {"Quad", 4}});

BH_REGISTER_COMPONENT(Model) {
    type.field("shape", &Model::shape);
    type.field("size", &Model::size);
    type.field("color", &Model::color);
    type.field("offset", &Model::offset);
    type.field("rotation", &Model::rotation);
    type.field("castShadows", &Model::castShadows);
}

}  // namespace bh
