#pragma once
// The AppLovin app-open ad: loads at start and after each show; shown on request when ready.
// The game's audio is not muted for it.
#include <string>

class ApplovinAdManager;

class AL_AppOpenImpl {
  public:
    static constexpr const char* Identitifire = "app_open";

    AL_AppOpenImpl(ApplovinAdManager& manager, std::string adUnitId);

    std::string adUnitId;

    void InitializeAppOpenAds();
    void LoadAppOpen(bool isFromSplesh);
    /// True when an ad was ready and is being shown.
    bool ShowAdIfReady();

    bool loading() const { return loading_; }
    std::string lastError;

  private:
    ApplovinAdManager& manager_;
    bool registered_ = false;
    bool loading_ = false;
};
