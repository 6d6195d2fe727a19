#pragma once
// The slot for a second mediation network, AdMob: a shell of the network manager's shape. It
// initialises no SDK and does not subscribe to the facade's event hub, so no ad is ever asked of
// it; the facade addresses AppLovin only. A real AdMob would set adsNetwork to Admob, call
// Subscribe(), and the facade would add passes for AdMob's executionOrder.
#include <string>

#include "engine/core/Handle.h"
#include "publisher/ads/AdsManagerBase.h"
#include "publisher/boot/Action.h"

class AdMobAdsManager : public AdsManagerBase {
    BH_COMPONENT(AdMobAdsManager)
  public:
    static inline bh::Ref<AdMobAdsManager> instance;
    static inline std::string identifier;
    static inline bool IsAdmobIntialized = false;
    static inline QL::Action<> appOpenAddFinishLoading{"appOpenAddFinishLoading"};

    void Awake() override;
    void Start() override;
};
