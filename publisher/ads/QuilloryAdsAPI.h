#pragma once
// The ads facade that gameplay and the publisher layer call. Only the app-open request that the
// resume handlers make is here yet; the ads layer fills in the placement rules and the rest of
// the requests.
#include "game/core/QL_Singleton.h"

class QuilloryAdsAPI : public QL::Singleton<QuilloryAdsAPI> {
    BH_COMPONENT(QuilloryAdsAPI)
  public:
    /// Asks for an app-open ad (logged and counted until the ad networks are in place).
    void ShowAppOpenAd();
    int appOpenRequests() const { return appOpenRequests_; }

  private:
    int appOpenRequests_ = 0;
};
