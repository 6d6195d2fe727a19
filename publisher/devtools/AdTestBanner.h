#pragma once
// Test buttons for the banner: show and hide it through the facade (developer builds only).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bh {
class UIButton;
}

class AdTestBanner : public bh::Component {
    BH_COMPONENT(AdTestBanner)
  public:
    bh::Ref<bh::UIButton> HideBtn;
    bh::Ref<bh::UIButton> ShowBtn;

    void Start() override;
    void Show();
    void Hide();
};
