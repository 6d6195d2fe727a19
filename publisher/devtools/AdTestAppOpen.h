#pragma once
// A test button for the app-open ad (developer builds only).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bh {
class UIButton;
}

class AdTestAppOpen : public bh::Component {
    BH_COMPONENT(AdTestAppOpen)
  public:
    bh::Ref<bh::UIButton> ShowBtn;
    void Start() override;
    void Show();
};
