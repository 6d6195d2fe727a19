/*
 * Converts the configuration record to and from JSON and names texts by hash. The fields overloads
 * list each record's keys and limits once, and a visitor passed to them decides what happens:
 * Writer emits every field, SwitchWriter leaves strings out, Reader checks and stores. Nested
 * records recurse through the visitor's record method. parse builds a fresh record and hands it
 * out only if at least one field was usable.
 */
#include "publisher/boot/AdsNetworkData.h"

#include <openssl/evp.h>

#include <climits>
#include <cstdio>

namespace {

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

// The upper limit for integers with no tighter one; it also keeps each accepted value within
// int32_t.
constexpr int32_t kMax = INT32_MAX;
constexpr int32_t kDay = 86400;

// The fields of each record, once, for every visitor: the writer, the reader and the switches.
template <class V>
void fields(V& v, AdOccuranceKeyData& r) {
    v.list("adOccuranceKeys", r.adOccuranceKeys);
}
template <class V>
void fields(V& v, RateUsSetting& r) {
    v.text("iosAppID", r.iosAppID);
    v.text("googlePlayBundleID", r.googlePlayBundleID);
    v.integer("FirstShowLevel", r.FirstShowLevel, 0, 10000);
    v.integer("PostPonedLevels", r.PostPonedLevels, 0, 10000);
}
template <class V>
void fields(V& v, FlightMode& r) {
    v.boolean("UseInternetPrompt", r.UseInternetPrompt);
    v.integer("DelayBetweenInternetCheck", r.DelayBetweenInternetCheck, 1, kDay);
}
template <class V>
void fields(V& v, AdmobAdSetting& r) {
    v.boolean("ReadFromServer", r.ReadFromServer);
    v.boolean("IsAdmobAdsEnable", r.IsAdmobAdsEnable);
    v.boolean("wantToShowAppOpen", r.wantToShowAppOpen);
    v.integer("executionOrder", r.executionOrder, 0, 100);
    v.integer("maxFillRateINTER", r.maxFillRateINTER, 0, kMax);
    v.integer("maxFailRateINTER", r.maxFailRateINTER, 0, kMax);
    v.text("admobAppID", r.admobAppID);
    v.text("admobBanner", r.admobBanner);
    v.text("admobDefulatInterstial", r.admobDefulatInterstial);
    v.text("admobAppOpen", r.admobAppOpen);
    v.text("admobRewardedInterstial", r.admobRewardedInterstial);
    v.text("admobNative", r.admobNative);
    v.text("defualtAdmobRewarded", r.defualtAdmobRewarded);
    v.list("admobInterstial_ECPM_order", r.admobInterstial_ECPM_order);
    v.list("admobRewarded_ECPM_order", r.admobRewarded_ECPM_order);
}
template <class V>
void fields(V& v, AppLovinAdSetting& r) {
    v.boolean("ReadFromServer", r.ReadFromServer);
    v.boolean("IsAppLovinAdsEnable", r.IsAppLovinAdsEnable);
    v.boolean("wantToShowAppOpen", r.wantToShowAppOpen);
    v.integer("executionOrder", r.executionOrder, 0, 100);
    v.integer("MaxBannerPosition", r.MaxBannerPosition, 0, 8);
    v.text("LovinID", r.LovinID);
    v.text("AppOpenId", r.AppOpenId);
    v.text("BannerAdUnitId", r.BannerAdUnitId);
    v.text("LovinInter", r.LovinInter);
    v.text("LovinRewarded", r.LovinRewarded);
}
template <class V>
void fields(V& v, ThirdAdNetworkSetting& r) {
    v.boolean("IsNetworkEnable", r.IsNetworkEnable);
    v.integer("executionOrder", r.executionOrder, 0, 100);
}
template <class V>
void fields(V& v, GameAnlyticsSetting& r) {
    v.boolean("IsGameAnalyticsEnable", r.IsGameAnalyticsEnable);
    v.text("GA_GameKey_Android", r.GA_GameKey_Android);
    v.text("GA_SecretKey_Android", r.GA_SecretKey_Android);
    v.text("GA_SecretKey_IOS", r.GA_SecretKey_IOS);
    v.text("GA_GameKey_IOS", r.GA_GameKey_IOS);
}
template <class V>
void fields(V& v, AdsNetworkData& r) {
    // The order of these calls is the key order of the written JSON, because ordered_json keeps
    // insertion order. The quoted names are the document's keys: change one and the reader no
    // longer finds that field in existing documents.
    v.boolean("IsTestAds", r.IsTestAds);
    v.boolean("wantToSkipFirstAd", r.wantToSkipFirstAd);
    v.boolean("IsForFamily", r.IsForFamily);
    v.boolean("disableAds", r.disableAds);
    v.boolean("disableBanner", r.disableBanner);
    v.integer("Min_RAM_For_MAX", r.Min_RAM_For_MAX, 0, kMax);
    v.integer("minPingForMAX", r.minPingForMAX, 0, 600000);
    v.integer("DelayBTWTwoInterstitials", r.DelayBTWTwoInterstitials, 0, kDay);
    v.boolean("UseInactiveAds", r.UseInactiveAds);
    v.integer("ShowAdAfterInactive", r.ShowAdAfterInactive, 1, kDay);
    v.boolean("IsInHouseAdsEnabled", r.IsInHouseAdsEnabled);
    // The limits match the enumerators Image 0 to Random 2. A new enumerator needs a higher limit
    // here, or Reader reports it as out of range.
    v.enumeration("inHouseAdPriority", r.inHouseAdPriority, 0, 2);
    v.boolean("useFirebase", r.useFirebase);
    v.record("adOccuranceKeyData", r.adOccuranceKeyData);
    v.record("rateUsSetting", r.rateUsSetting);
    v.record("flightModeSetting", r.flightModeSetting);
    v.record("admobAdSetting", r.admobAdSetting);
    v.record("appLovinSettings", r.appLovinSettings);
    v.record("thirdNetworkSetting", r.thirdNetworkSetting);
    v.record("GASeting", r.GASeting);
}

// Writes values as they are: the limits passed to integer and enumeration are ignored, so only
// reading enforces them.
struct Writer {
    OJson out = OJson::object();
    void boolean(const char* k, bool& v) { out[k] = v; }
    void integer(const char* k, int32_t& v, int32_t, int32_t) { out[k] = v; }
    template <class E>
    void enumeration(const char* k, E& v, int32_t, int32_t) {
        out[k] = static_cast<int32_t>(v);
    }
    void text(const char* k, std::string& v) { out[k] = v; }
    void list(const char* k, std::vector<std::string>& v) { out[k] = v; }
    template <class R>
    void record(const char* k, R& r) {
        Writer inner;
        fields(inner, r);
        out[k] = std::move(inner.out);
    }
};

// Hides Writer's text, list and record rather than overriding them. This works because fields is a
// template and calls the methods of the visitor's own type.
struct SwitchWriter : Writer {
    void text(const char*, std::string&) {}
    // Three ad unit ids come out as the number 3.
    void list(const char* k, std::vector<std::string>& v) { out[k] = v.size(); }
    template <class R>
    void record(const char* k, R& r) {
        // The nested visitor must be a SwitchWriter as well. With the inherited record it would be
        // a plain Writer, and the strings of nested records, keys included, would be written out.
        SwitchWriter inner;
        fields(inner, r);
        out[k] = std::move(inner.out);
    }
};

// Fills a record that already holds its defaults. A method that finds its key absent or its value
// unusable leaves the field alone, which is how the default survives. It keeps references to the
// parsed document and the report list, so both must outlive it.
struct Reader {
    const Json& in;
    std::string prefix;
    std::vector<std::string>& defaulted;
    int read = 0;  // fields of this record taken from the text

    const Json* find(const char* k) {
        auto it = in.find(k);
        // An absent key gives null and is passed over without a report. A key present with the
        // JSON value null is found, fails the type check and is reported.
        return it == in.end() ? nullptr : &*it;
    }
    void bad(const char* k, const char* why) { defaulted.push_back(prefix + k + ": " + why); }
    void boolean(const char* k, bool& v) {
        const Json* j = find(k);
        if (!j) return;
        if (!j->is_boolean()) return bad(k, "not a boolean");
        v = j->get<bool>();
        ++read;
    }
    bool integerIn(const char* k, int32_t& v, int32_t lo, int32_t hi) {
        const Json* j = find(k);
        if (!j) return false;
        // The kind of number counts, not its value: 5 is accepted, while 5.0 is stored as a
        // floating-point number and reported.
        if (!j->is_number_integer()) {
            bad(k, "not an integer");
            return false;
        }
        // Unsigned and signed 64-bit values both compare safely as long double.
        long double x = j->is_number_unsigned() ? static_cast<long double>(j->get<uint64_t>())
                                                : static_cast<long double>(j->get<int64_t>());
        // Both limits are inclusive. The check must come before the cast: 2147483648 is one above
        // kMax and is refused here, so the narrowing below cannot change a value.
        if (x < lo || x > hi) {
            bad(k, "out of range");
            return false;
        }
        v = static_cast<int32_t>(x);
        ++read;
        return true;
    }
    void integer(const char* k, int32_t& v, int32_t lo, int32_t hi) { integerIn(k, v, lo, hi); }
    template <class E>
    void enumeration(const char* k, E& v, int32_t lo, int32_t hi) {
        int32_t n = static_cast<int32_t>(v);
        // Reads into a plain integer first, so the enumeration is assigned only a number that
        // passed the range check.
        if (integerIn(k, n, lo, hi)) v = static_cast<E>(n);
    }
    void text(const char* k, std::string& v) {
        const Json* j = find(k);
        if (!j) return;
        if (!j->is_string()) return bad(k, "not a string");
        v = j->get<std::string>();
        ++read;
    }
    void list(const char* k, std::vector<std::string>& v) {
        const Json* j = find(k);
        if (!j) return;
        if (!j->is_array()) return bad(k, "not a list");
        // Gathered apart from v so that a list is taken whole or not at all: ["a", 1] leaves the
        // field at its default, not at "a".
        std::vector<std::string> items;
        for (const Json& e : *j) {
            if (!e.is_string()) return bad(k, "holds something other than strings");
            items.push_back(e.get<std::string>());
        }
        v = std::move(items);
        ++read;
    }
    template <class R>
    void record(const char* k, R& r) {
        const Json* j = find(k);
        if (!j) return;
        if (!j->is_object()) return bad(k, "not an object");
        // The nested reader adds to the same report list, with its path in front, but counts its
        // own fields.
        Reader inner{*j, prefix + k + ".", defaulted};
        fields(inner, r);
        // An object counts as one field of the outer record whatever it holds, so {"GASeting":{}}
        // is accepted with all defaults.
        ++read;
    }
};

}  // namespace

AdsNetworkData::ReadResult AdsNetworkData::parse(std::string_view text, AdsNetworkData& out) {
    // Reset before anything can fail, so no early return leaves values from a previous read.
    out = AdsNetworkData{};
    ReadResult result;
    Json doc;
    // parse_error derives from Json::exception, so its handler must come first or the byte
    // position would be lost.
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The parser's own message quotes the text it stopped at; only the place is kept.
        result.reason = "not JSON (stops at byte " + std::to_string(e.byte) + ")";
        return result;
    } catch (const Json::exception&) {
        // A number beyond a double (1e309): the library refuses it after the syntax check.
        result.reason = "not JSON (a number out of range)";
        return result;
    }
    if (!doc.is_object()) {
        // Gives the kind of value only: the text [] yields "not a JSON object but array".
        result.reason = std::string("not a JSON object but ") + doc.type_name();
        return result;
    }
    AdsNetworkData read;
    Reader reader{doc, "", result.defaulted};
    fields(reader, read);
    if (reader.read == 0) {
        // Separates a foreign object from a damaged one: {"a":1} has no known key and no reports,
        // while {"disableAds":"yes"} has a known key that was reported.
        result.reason = result.defaulted.empty() ? "an object with no field of the document"
                                                 : "an object with no usable field";
        return result;
    }
    out = std::move(read);
    result.accepted = true;
    return result;
}

std::string AdsNetworkData::toJson() const {
    Writer w;
    // fields takes a non-const record because Reader stores into it. The writers only read, so the
    // cast changes nothing in this object.
    fields(w, const_cast<AdsNetworkData&>(*this));
    // dump without arguments gives compact text. It throws if a string is not valid UTF-8.
    return w.out.dump();
}

nlohmann::ordered_json AdsNetworkData::switches() const {
    SwitchWriter w;
    fields(w, const_cast<AdsNetworkData&>(*this));
    return w.out;
}

std::string AdsNetworkData::hashOf(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // EVP_Digest returns 1 on success; on failure "?" stands in for the hash.
    if (EVP_Digest(text.data(), text.size(), digest, &n, EVP_sha256(), nullptr) != 1) return "?";
    std::string hex;
    char buf[3];
    // Eight bytes at two digits each give 16 characters. The zero padding keeps that length fixed:
    // byte 10 becomes "0a", not "a".
    for (unsigned int i = 0; i < 8 && i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", digest[i]);
        hex += buf;
    }
    return hex;
}

std::string AdsNetworkData::fingerprint(std::string_view text) {
    // The size is in bytes, not characters, and an empty text is still hashed.
    return std::to_string(text.size()) + " bytes, sha256 " + hashOf(text);
}
