/*
 * Creates the banner once and reconciles what the game wants with what has loaded. ShowBanner
 * records the wish in wantShown_; if the banner is not loaded yet, OnLoaded calls ShowBanner again
 * to fulfil it. HideBanner withdraws the wish, so a load finishing later does not bring the banner
 * up. DestroyBanner resets the state so that a later show creates it anew.
 */
#include "publisher/ads/AL_BannerImpl.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "publisher/ads/ApplovinAdManager.h"
#include "publisher/analytics/Firebase_Events.h"
#include "sdk/mediation/Mediation.h"

using sdk::AdFormat;

AL_BannerImpl::AL_BannerImpl(ApplovinAdManager& manager, std::string id, int position)
    : adUnitId(std::move(id)),
      bannerPosition(static_cast<sdk::BannerPosition>(std::clamp(position, 0, 8))),
      manager_(manager) {}

void AL_BannerImpl::InitializeBannerAds() {
    ApplovinAdManager::IsBannerLoaded = false;
    // Kept apart from created_: after DestroyBanner the banner is created again, but the
    // subscriptions from the first time still serve it.
    if (!registered_) {
        registered_ = true;
        bh::Ref<ApplovinAdManager> m(&manager_);
        auto mine = [m, this](const std::string& unit) { return m && unit == adUnitId; };
        sdk::FormatNotifications& n = manager_.sdk().notifications(AdFormat::Banner);
        n.OnAdLoaded.add([=, this](const std::string& u, const sdk::MediationAdInfo&) {
            if (mine(u)) OnLoaded();
        });
        n.OnAdLoadFailed.add([=, this](const std::string& u, const sdk::MediationErrorInfo& e) {
            if (mine(u)) OnLoadFailed(sdk::toString(e.code));
        });
        n.OnAdClicked.add([mine](const std::string& u, const sdk::MediationAdInfo&) {
            if (mine(u)) bh::Log::debug("Banner ad clicked");
        });
        n.OnAdRevenuePaid.add([this, m](const std::string& u, const sdk::MediationAdInfo&) {
            if (!m || u != adUnitId) return;
            bh::Log::debug("Banner ad revenue paid");
            if (Firebase_Events* fb = manager_.world().findFirstObjectOfType<Firebase_Events>())
                fb->Send_FB_RevenData_MAX(adUnitId);
        });
    }
    if (!created_) {
        created_ = true;
        manager_.sdk().createBanner(adUnitId, bannerPosition);
        manager_.sdk().setBannerExtraParameter(adUnitId, "adaptive_banner", "false");
    }
    ApplovinAdManager::IsBannerLoaded = true;
}

void AL_BannerImpl::ShowBanner() {
    // Checked before the wish is recorded, so a show refused here is not carried out by a later
    // load.
    if (manager_.IsAdsDisabled()) return;
    if (!IsBannerLoaded) {
        // Shown as soon as it loads: the banner is created once, and only a failed one is asked
        // to load again.
        isBannerShowing = false;
        wantShown_ = true;
        if (!created_)
            InitializeBannerAds();
        else if (!manager_.sdk().isLoading(adUnitId))
            manager_.sdk().loadBanner(adUnitId);
        return;
    }
    wantShown_ = true;
    manager_.sdk().showBanner(adUnitId);
    isBannerShowing = true;
}

void AL_BannerImpl::HideBanner() {
    wantShown_ = false;
    manager_.sdk().hideBanner(adUnitId);
    isBannerShowing = false;
}

void AL_BannerImpl::DestroyBanner() {
    wantShown_ = false;
    manager_.sdk().destroyBanner(adUnitId);
    created_ = false;
    IsBannerLoaded = false;
    isBannerShowing = false;
}

void AL_BannerImpl::ToggleBannerVisibility() {
    // A banner still waiting for its load counts as not showing, so toggling it repeats the
    // request instead of cancelling it.
    if (isBannerShowing)
        HideBanner();
    else
        ShowBanner();
}

void AL_BannerImpl::OnLoaded() {
    bh::Log::debug("Banner ad loaded");
    IsBannerLoaded = true;
    // Reached on every load, so a banner that was hidden in the meantime stays hidden.
    if (wantShown_) ShowBanner();
}

void AL_BannerImpl::OnLoadFailed(const std::string& error) {
    lastError = error;
    bh::Log::debug("Banner ad failed to load with error code: " + error);
    // wantShown_ is left alone: if a later load succeeds, the banner still appears. The next
    // ShowBanner starts that load unless one is already running.
    IsBannerLoaded = false;
}
