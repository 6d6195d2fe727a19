/*
 * Alternates between two states held in CanShowAd: counting idle time, then armed and waiting for
 * the player. Any activity while counting restarts the count, and the activity that ends an armed
 * wait triggers the interstitial request and returns to counting.
 */
#include "publisher/ads/InActiveAdManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/input/InputFrame.h"
#include "engine/platform/Log.h"
#include "publisher/ads/ApplovinAdManager.h"
#include "publisher/ads/PlayerActivity.h"
#include "publisher/ads/QuilloryAdsAPI.h"
#include "publisher/boot/AdsNetworkData.h"

void InActiveAdManager::Awake() {
    world().system<bh::InputFrame>();  // the touch edges advance with the frames
}

void InActiveAdManager::Update() {
    const bool holding = PlayerActivity::holding(world());
    // Comparing with the last frame turns a held joystick into a single start, so a continuous
    // push counts once.
    const bool started = PlayerActivity::touchStarted() || (holding && !wasHolding_);
    wasHolding_ = holding;
    if (!CanShowAd) {
        if (started || holding) InActiveTimeElapsed = 0;
        InActiveTimeElapsed += world().time().deltaTime;
        const float limit =
            std::max(1.0f, static_cast<float>(ApplovinAdManager::config().ShowAdAfterInactive));
        if (InActiveTimeElapsed >= limit) CanShowAd = true;
        return;
    }
    // Counting restarts whether or not the facade shows an ad.
    if (started) {
        ++requests_;
        QuilloryAdsAPI::Instance()->ShowInterstitialAd();
        bh::Log::debug("InActiveAdManager_A");
        CanShowAd = false;
        InActiveTimeElapsed = 0;
    }
}

BH_REGISTER_COMPONENT(InActiveAdManager) {
    type.field("InActiveTimeElapsed", &InActiveAdManager::InActiveTimeElapsed);
    type.field("CanShowAd", &InActiveAdManager::CanShowAd);
}
