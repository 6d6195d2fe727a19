/*
 * Counts idle seconds in T and asks the facade for an interstitial when they pass the limit.
 * Nothing is counted until Initialize has run, and activity sets T back to zero.
 */
#include "publisher/ads/InactivityAdsController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/input/InputFrame.h"
#include "engine/platform/Log.h"
#include "publisher/ads/ApplovinAdManager.h"
#include "publisher/ads/PlayerActivity.h"
#include "publisher/ads/QuilloryAdsAPI.h"
#include "publisher/boot/AdsNetworkData.h"

void InactivityAdsController::Awake() {
    Instance = this;
    world().system<bh::InputFrame>();  // the touch edges advance with the frames
}

void InactivityAdsController::Initialize() {
    IsQuilloryInitialized = true;
    Ads_Timer =
        std::max(kMinSeconds, static_cast<float>(ApplovinAdManager::config().ShowAdAfterInactive));
}

void InactivityAdsController::Update() {
    if (!IsQuilloryInitialized || !ApplovinAdManager::config().UseInactiveAds) return;
    if (PlayerActivity::touchStarted() || PlayerActivity::holding(world())) T = 0;
    // The limit must be exceeded, not just met: with Ads_Timer at 6, a T of exactly 6 still adds a
    // frame, and the next idle frame asks.
    if (std::max(kMinSeconds, Ads_Timer) >= T) {
        T += world().time().deltaTime;
        bh::Log::debug("SetTimer_A_");
    } else {
        ++requests_;
        QuilloryAdsAPI::Instance()->ShowInterstitialAd();
        bh::Log::debug("SetTimer_B_");
        // Reset whatever the facade decides, so a player who stays idle causes another request
        // after a further full period.
        T = 0;
    }
}

BH_REGISTER_COMPONENT(InactivityAdsController) {
    type.field("Ads_Timer", &InactivityAdsController::Ads_Timer);
    type.field("T", &InactivityAdsController::T);
    type.field("IsQuilloryInitialized", &InactivityAdsController::IsQuilloryInitialized);
}
