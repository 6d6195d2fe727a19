#pragma once
// A material whose texture scrolls along x or y (y wins when both are set); as with the belt,
// the "_MainTex" offset is kept on the component.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Cobbleway {

class MaterialOffset_Modifier : public bh::Component {
    BH_COMPONENT_NAMED(MaterialOffset_Modifier, "Cobbleway.MaterialOffset_Modifier")
  public:
    bool X_Offset = false, Y_Offset = false;
    float RotationSpeed = 0;
    bh::Ref<bh::Object> Req_Obj_Mat;
    bh::Vec2 MainTexOffset;

    void Update() override;
};

}  // namespace Cobbleway
