#pragma once
// Configuration documents for the tests, each with keys and ids that no log line, driver answer
// or file other than the local copy may ever show.
#include <string>
#include <vector>

#include "publisher/boot/AdsNetworkData.h"

namespace bhtest {

/// A document as the publisher's server would send it; `tag` makes its keys its own.
inline AdsNetworkData serverDocument(const std::string& tag, int delay) {
    AdsNetworkData d;
    d.DelayBTWTwoInterstitials = delay;
    d.IsInHouseAdsEnabled = true;
    d.appLovinSettings.IsAppLovinAdsEnable = true;
    d.appLovinSettings.executionOrder = 1;
    d.appLovinSettings.LovinID = "lovin-sdk-key-" + tag + "-Q1W2E3R4";
    d.appLovinSettings.LovinInter = "lovin-inter-unit-" + tag + "-0042";
    d.appLovinSettings.LovinRewarded = "lovin-rewarded-unit-" + tag + "-0043";
    d.admobAdSetting.admobAppID = "ca-app-pub-" + tag + "-7777~1111";
    d.admobAdSetting.admobInterstial_ECPM_order = {"ca-app-pub-" + tag + "-ecpm-9"};
    d.GASeting.IsGameAnalyticsEnable = true;
    d.GASeting.GA_GameKey_Android = "gagamekey" + tag + "0123456789abcdef0123456789";
    d.GASeting.GA_SecretKey_Android = "gasecret" + tag + "0123456789abcdef0123456789abcdef01";
    d.rateUsSetting.googlePlayBundleID = "com.quillory.bundle." + tag;
    return d;
}

/// The strings of `d` that are keys or ids.
inline std::vector<std::string> secretsOf(const AdsNetworkData& d) {
    return {d.appLovinSettings.LovinID,
            d.appLovinSettings.LovinInter,
            d.appLovinSettings.LovinRewarded,
            d.admobAdSetting.admobAppID,
            d.admobAdSetting.admobInterstial_ECPM_order.front(),
            d.GASeting.GA_GameKey_Android,
            d.GASeting.GA_SecretKey_Android,
            d.rateUsSetting.googlePlayBundleID};
}

/// How a test shows a text that may hold keys: its length and hash. A document shows its
/// switches too, so a failed comparison tells what differs without printing a key.
inline std::string shown(const std::string& text) {
    return AdsNetworkData::fingerprint(text);
}
inline std::string shown(const AdsNetworkData& d) {
    return shown(d.toJson()) + " " + d.switches().dump();
}

/// A captive portal's sign-in page, as a hotel network answers any request.
inline const char* kCaptivePortalPage =
    "<!DOCTYPE html><html><head><title>Sign in to the network</title></head>"
    "<body><form action=\"/login\"><input name=\"room\"><button>Connect</button></form>"
    "</body></html>";

}  // namespace bhtest
