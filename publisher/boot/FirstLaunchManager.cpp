/*
 * Reacts to the application's pause and focus changes. Only a return from pause asks the ads
 * facade for an app-open ad; the other paths just log.
 */
#include "publisher/boot/FirstLaunchManager.h"

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "publisher/ads/QuilloryAdsAPI.h"

void FirstLaunchManager::OnApplicationPause(bool pause) {
    if (pause) {
        bh::Log::debug("FirstLaunchManager: to the background");
        return;
    }
    try {
        // If this throws, the "asked for" line is skipped, but the closing log line is still
        // written.
        QuilloryAdsAPI::Instance()->ShowAppOpenAd();
        bh::Log::debug("FirstLaunchManager: app-open ad asked for");
    } catch (...) {
        // A failing ad request must not break the resume.
    }
    bh::Log::debug("FirstLaunchManager: back from the background");
}

void FirstLaunchManager::OnApplicationFocus(bool focus) {
    if (!focus) {
        bh::Log::debug("FirstLaunchManager: focus lost");
        return;
    }
    bh::Log::debug("FirstLaunchManager: to the background");
    bh::Log::debug("FirstLaunchManager: focus back");
}

BH_REGISTER_COMPONENT(FirstLaunchManager) {}
