#pragma once
// The rate-us pop-up on screen: shows `Panel` while the service's pop-up is up, and turns its
// three buttons into the player's answer.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace bh {
class UIButton;
}

namespace sdk {

class RateGamePopupView : public bh::Component {
    BH_COMPONENT_NAMED(RateGamePopupView, "sdk.RateGamePopupView")
  public:
    bh::Ref<bh::Object> Panel;
    bh::Ref<bh::UIButton> RateButton;
    bh::Ref<bh::UIButton> LaterButton;
    bh::Ref<bh::UIButton> NeverButton;

    void Start() override;
    void LateUpdate() override;

  private:
    bool listening_ = false;
};

}  // namespace sdk
