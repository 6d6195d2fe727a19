#pragma once
// The press effect of a game button: while held the button's idle animation stops and the button
// shrinks to 0.9; released, it is 1 again and the animation runs.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIPointerListener.h"

namespace bh {
class Animator;
}

class UI_ButtonsAnimationHandler : public bh::Component, public bh::UIPointerListener {
    BH_COMPONENT(UI_ButtonsAnimationHandler)
  public:
    static constexpr float kPressedScale = 0.9f;

    bh::Ref<bh::Animator> animator;  ///< found on the same object when not set
    bool playButtonSound = false;    ///< not read

    void OnEnable() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    /// Play the animator states "OnClickDown" and "OnClickUp" (for button events of the scene).
    void OnClickDown();
    void OnClickUp();
};
