#pragma once
// Interstitials after player inactivity: once initialised by the ad start-up sequence, and when
// the configuration's UseInactiveAds is set, asks the facade for an interstitial whenever the
// player has done nothing for Ads_Timer seconds (the configuration's ShowAdAfterInactive, at
// least 1). A touch that starts or is held, the joystick out of rest or a key held counts as the
// player being there, so nobody steering the character gets an ad mid-play.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class InactivityAdsController : public bh::Component {
    BH_COMPONENT(InactivityAdsController)
  public:
    static constexpr float kMinSeconds = 1;

    float Ads_Timer = 6;  ///< seconds of inactivity before an ad
    float T = 0;          ///< seconds counted so far
    bool IsQuilloryInitialized = false;
    static inline bh::Ref<InactivityAdsController> Instance;

    void Awake() override;
    void Update() override;
    void Initialize();
    void ResetTimer() { T = 0; }
    int requests() const { return requests_; }

  private:
    int requests_ = 0;
};
