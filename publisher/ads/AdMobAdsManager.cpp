/*
 * Publishes the instance on Awake and fires appOpenAddFinishLoading on Start without loading
 * anything.
 */
#include "publisher/ads/AdMobAdsManager.h"

#include "engine/data/Register.h"

void AdMobAdsManager::Awake() {
    instance = this;
}

void AdMobAdsManager::Start() {
    appOpenAddFinishLoading.Invoke();
}

BH_REGISTER_COMPONENT_BASE(AdMobAdsManager, AdsManagerBase) {}
