/*
 * Asks for an app-open ad each time the application returns from a pause; going to the background
 * is just logged.
 */
#include "publisher/boot/OnApplicationUnPausedEventListener.h"

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "publisher/ads/QuilloryAdsAPI.h"

namespace QL {

void OnApplicationUnPausedEventListener::OnApplicationPause(bool pause) {
    if (pause) {
        bh::Log::debug("OnApplicationUnPausedEventListener: to the background");
        return;
    }
    try {
        QuilloryAdsAPI::Instance()->ShowAppOpenAd();
        // Logged when the request returned normally; the line after the try block is logged even
        // when it threw.
        bh::Log::debug("OnApplicationUnPausedEventListener: app-open ad asked for");
    } catch (...) {
        // A failing ad request must not break the resume.
    }
    bh::Log::debug("OnApplicationUnPausedEventListener: back from the background");
}

}  // namespace QL

BH_REGISTER_COMPONENT(QL::OnApplicationUnPausedEventListener) {}
