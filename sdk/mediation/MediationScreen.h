#pragma once
// What our mediation stand-in draws: the full-screen ad card (the format, a test creative, the
// countdown, the close button and, for a rewarded ad watched to its end, the reward) and a
// banner strip at its position. One screen canvas over everything else, made by sdk::Mediation
// in the persistent scene the first time it has something to show ("MediationAds"); it reads the
// SDK's state every frame, and its close button is the user's "closed" answer.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace bh {
class RectTransform;
class UIButton;
class UIText;
class World;
}  // namespace bh

namespace sdk {

class MediationScreen : public bh::Component {
    BH_COMPONENT(MediationScreen)
  public:
    /// The drawing order of its canvas: above the game's and the publisher's.
    static constexpr int kSortingOrder = 1000;

    bh::Ref<bh::Object> Card;
    bh::Ref<bh::UIText> Title;
    bh::Ref<bh::UIText> Countdown;
    bh::Ref<bh::UIText> Reward;
    bh::Ref<bh::UIButton> CloseButton;
    bh::Ref<bh::Object> Banner;
    bh::Ref<bh::RectTransform> BannerRect;

    /// Makes the screen in `world`'s persistent scene.
    static MediationScreen* create(bh::World& world);
    void Update() override;
    /// Brings the card and the banner up to date with the SDK's state.
    void refresh();
};

}  // namespace sdk
