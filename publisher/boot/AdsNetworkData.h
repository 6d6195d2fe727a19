#pragma once
// The remote configuration document: the one place every publisher Part reads its switches, ids,
// pacing and thresholds from. Its JSON form has the field names below as keys, in this order;
// booleans, integers (enumerations by number), strings, lists of strings and nested objects.
// Written compact with every field; read with every field checked:
//
// - The text must be a JSON object holding at least one field of the document; anything else
//   ("null", "{}", an HTML page, a list, an object of other keys) is rejected whole.
// - A field of the wrong kind or out of its range takes its default and is reported by name
//   (never with its value, which may be a key). Unknown keys are ignored; absent ones keep their
//   defaults, as absent nested records do.
//
// Ranges: inHouseAdPriority 0..2, MaxBannerPosition 0..8, executionOrder 0..100, the delays in
// seconds 0..86400 (ShowAdAfterInactive and DelayBetweenInternetCheck 1..86400), minPingForMAX
// 0..600000 ms, the level counts 0..10000, everything else 0..2147483647.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/boot/AdOccuranceKeyData.h"
#include "publisher/boot/AdmobAdSetting.h"
#include "publisher/boot/AppLovinAdSetting.h"
#include "publisher/boot/FlightMode.h"
#include "publisher/boot/GameAnlyticsSetting.h"
#include "publisher/boot/RateUsSetting.h"
#include "publisher/boot/ThirdAdNetworkSetting.h"

/// How a cross-promotion entry is shown.
enum class InHouseAdPriority : int32_t { Image = 0, Video = 1, Random = 2 };

struct AdsNetworkData {
    bool IsTestAds = false;
    bool wantToSkipFirstAd = false;
    bool IsForFamily = false;
    bool disableAds = false;
    bool disableBanner = false;
    int32_t Min_RAM_For_MAX = 2000;         ///< compared with the total memory in kilobytes
    int32_t minPingForMAX = 50;             ///< milliseconds
    int32_t DelayBTWTwoInterstitials = 30;  ///< seconds
    bool UseInactiveAds = false;
    int32_t ShowAdAfterInactive = 30;  ///< seconds
    bool IsInHouseAdsEnabled = false;
    InHouseAdPriority inHouseAdPriority = InHouseAdPriority::Image;
    bool useFirebase = true;
    AdOccuranceKeyData adOccuranceKeyData;
    RateUsSetting rateUsSetting;
    FlightMode flightModeSetting;
    AdmobAdSetting admobAdSetting;
    AppLovinAdSetting appLovinSettings;
    ThirdAdNetworkSetting thirdNetworkSetting;
    GameAnlyticsSetting GASeting;

    struct ReadResult {
        bool accepted = false;
        std::string reason;                  ///< why it was rejected; never quotes the text
        std::vector<std::string> defaulted;  ///< "appLovinSettings.executionOrder: out of range"
    };
    /// Reads `text` into `out` (which is reset to the defaults first; on rejection it is left at
    /// the defaults).
    static ReadResult parse(std::string_view text, AdsNetworkData& out);
    /// parse(), for QL::FileHandler's records: true when accepted.
    static bool fromJson(std::string_view text, AdsNetworkData& out) {
        return parse(text, out).accepted;
    }
    /// The compact JSON text of every field.
    std::string toJson() const;
    /// The booleans and integers of the document, nested as in it, with lists as their length:
    /// what may be shown (no string, so no key and no id).
    nlohmann::ordered_json switches() const;

    /// "1234 bytes, sha256 0123456789abcdef": how logs name a text that may hold keys.
    static std::string fingerprint(std::string_view text);
    /// The first 16 hex digits of the text's SHA-256.
    static std::string hashOf(std::string_view text);
};
