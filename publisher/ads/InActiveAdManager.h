#pragma once
// A second inactivity rule: after ShowAdAfterInactive seconds (at least 1) without the player,
// the next touch (or key, or joystick move) asks the facade for an interstitial. Whether a scene
// holds it is scene data; the configuration's UseInactiveAds is not consulted.
#include <cstdint>

#include "engine/core/Component.h"

class InActiveAdManager : public bh::Component {
    BH_COMPONENT(InActiveAdManager)
  public:
    float InActiveTimeElapsed = 0;  ///< seconds
    bool CanShowAd = false;

    void Awake() override;
    void Update() override;
    int requests() const { return requests_; }

  private:
    bool wasHolding_ = false;
    int requests_ = 0;
};
