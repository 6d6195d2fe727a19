#pragma once
// Keeps its object looking at the main camera (signs and labels that face the view).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

class LookAtCamera : public bh::Component {
    BH_COMPONENT(LookAtCamera)
  public:
    bh::Ref<bh::Object> MainCam;  ///< found on the first frame when not set

    void Start() override;
    void Update() override;
};
