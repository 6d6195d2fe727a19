#pragma once
// A small world canvas that pops up over an area while the player stands near it (an upgrade
// pad's level, capacity and next price), with the area's product icon when it has one.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace bh {
class UIImage;
}
class UnlockedParameters_Base;

class AreaPopCanvasTrigger : public bh::Component {
    BH_COMPONENT(AreaPopCanvasTrigger)
  public:
    bh::Ref<bh::Object> canvas_Img;  ///< the world-space canvas
    bh::Ref<bh::UIImage> ItemImg;
    bh::Ref<UnlockedParameters_Base> unlockedParameters_Base;  ///< may be empty

    void Start() override { initialize(); }
    void initialize();
    void OnTriggerEnter(bh::Collider& other) override;
    void OnTriggerExit(bh::Collider& other) override;
};
