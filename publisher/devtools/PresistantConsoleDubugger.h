#pragma once
// The object the log console lives on: kept across scene loads. It also adds the publisher's
// switches to the console: "Banner Off"/"Banner On" ("DisableBannerPref"), "Test Ads"/"Live Ads"
// ("AdsTestFile", created as 0 when absent) and the ad debugger button (developer builds only).
#include "engine/core/Component.h"

class PresistantConsoleDubugger : public bh::Component {
    BH_COMPONENT(PresistantConsoleDubugger)
  public:
    static constexpr const char* DisableBannerPref = "DisableBannerPref";
    static constexpr const char* AdsTestFilePref = "AdsTestFile";

    void Awake() override;
    void Start() override;

    static const char* bannerLabel();
    static const char* adsFileLabel();
    static void toggleBanner();
    static void toggleAdsFile();
};
