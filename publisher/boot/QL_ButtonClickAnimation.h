#pragma once
// A press effect for a button: while held the button's animator stops and the button shrinks to
// 0.9; released, it is 1 again and the animator runs.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIPointerListener.h"

namespace bh {
class Animator;
}

namespace PresistanceCanvas {

class QL_ButtonClickAnimation : public bh::Component, public bh::UIPointerListener {
    BH_COMPONENT_NAMED(QL_ButtonClickAnimation, "PresistanceCanvas.QL_ButtonClickAnimation")
  public:
    static constexpr float kPressedScale = 0.9f;

    bh::Ref<bh::Animator> animator;  ///< found on the same object when not set
    bool playButtonSound = false;    ///< not read

    void OnEnable() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnClickDown();
    void OnClickUp();
};

}  // namespace PresistanceCanvas
