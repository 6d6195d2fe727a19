#pragma once
// A conveyor belt whose texture scrolls: "_MainTex" offset (0, -time x RotationSpeed), time in
// seconds since start. The renderer draws flat colours, so the offset is kept on the component
// (MainTexOffset) for a textured front end and for inspection.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class CookerBelt_Rotation : public bh::Component {
    BH_COMPONENT(CookerBelt_Rotation)
  public:
    float RotationSpeed = 0;            ///< texture widths per second
    bh::Ref<bh::Object> Belt_Material;  ///< the belt whose material scrolls
    bh::Vec2 MainTexOffset;             ///< the "_MainTex" offset last set

    void Update() override;
};
