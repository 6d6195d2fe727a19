#pragma once
// A promotion image with a click button; it does nothing.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bh {
class UIButton;
class UIImage;
}  // namespace bh

class PrompAdsBase : public bh::Component {
    BH_COMPONENT(PrompAdsBase)
  public:
    bh::Ref<bh::UIImage> PromoImage;
    bh::Ref<bh::UIButton> AdClickBtn;
};
