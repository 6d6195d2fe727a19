#include "publisher/ads/QuilloryAdsAPI.h"

#include "engine/data/Register.h"
#include "engine/platform/Log.h"

void QuilloryAdsAPI::ShowAppOpenAd() {
    ++appOpenRequests_;
    bh::Log::debug("ad_0.7.1app_opennot_enabled");
}

BH_REGISTER_COMPONENT(QuilloryAdsAPI) {}
