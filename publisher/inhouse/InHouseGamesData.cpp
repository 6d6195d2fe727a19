/*
 * Turns the catalogue's JSON text into an InHouseGamesData and back. parse fills a scratch
 * catalogue through a Reader for the top level and another for each entry, and moves it to the
 * caller only when every check has passed. The checks are chained with &&, so the first failure
 * stops the reading and its reason is the one reported. toJson writes enumerations as integers,
 * the form that parse expects.
 */
#include "publisher/inhouse/InHouseGamesData.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Reads typed values from one JSON object, which it refers to and must not outlive. Each method
// returns true when the key is absent, leaving the output at its default, and false through fail
// when the value is refused.
struct Reader {
    const json& obj;
    std::string where;  // "inHouseSingleDatas[2]." and the like
    std::string reason;

    bool fail(const std::string& key, const std::string& why) {
        // The first reason is kept. In the third entry a bad link reads
        // "inHouseSingleDatas[2].gameURL: not a string".
        if (reason.empty()) reason = where + key + ": " + why;
        return false;
    }
    const json* find(const char* key) const {
        auto it = obj.find(key);
        // An explicit null counts as absent, so it takes the default instead of being refused as
        // the wrong kind.
        return it == obj.end() || it->is_null() ? nullptr : &*it;
    }
    bool boolean(const char* key, bool& out) {
        const json* v = find(key);
        if (!v) return true;
        if (!v->is_boolean()) return fail(key, "not true or false");
        out = v->get<bool>();
        return true;
    }
    // The two limits act differently: a value above hi refuses the document, while one below lo is
    // raised to lo. AdRefreshTime 0 therefore becomes 1, but 3601 is refused. A number written as
    // 5.0 is a float to the JSON library and is refused too.
    bool integer(const char* key, int& out, int lo, int hi) {
        const json* v = find(key);
        if (!v) return true;
        if (!v->is_number_integer()) return fail(key, "not an integer");
        // Unsigned values are capped before the conversion, because one above the signed 64-bit
        // range would turn negative and then be raised to lo. Capped at the largest int, it still
        // exceeds the limits used here and is refused.
        const long long n = v->is_number_unsigned()
                                ? static_cast<long long>(std::min<uint64_t>(
                                      v->get<uint64_t>(), std::numeric_limits<int>::max()))
                                : v->get<long long>();
        if (n > hi) return fail(key, "out of range");
        out = static_cast<int>(std::max<long long>(n, lo));  // counters below 0 read as 0
        return true;
    }
    template <class E>
    bool enumeration(const char* key, E& out, int max) {
        const json* v = find(key);
        if (!v) return true;
        if (!v->is_number_integer()) return fail(key, "not an integer");
        const long long n = v->get<long long>();
        // Negative values are refused here, not raised as in integer. An unsigned value too large
        // for the signed type turns negative in the conversion and is caught by the same test.
        if (n < 0 || n > max) return fail(key, "out of range");
        out = static_cast<E>(n);
        return true;
    }
    bool text(const char* key, std::string& out) {
        const json* v = find(key);
        if (!v) return true;
        if (!v->is_string()) return fail(key, "not a string");
        // The limit counts bytes of UTF-8, not characters; exactly kMaxTextBytes is still
        // accepted.
        if (v->get_ref<const std::string&>().size() > InHouseGamesData::kMaxTextBytes)
            return fail(key, "longer than " + std::to_string(InHouseGamesData::kMaxTextBytes));
        out = v->get<std::string>();
        return true;
    }
    bool texts(const char* key, std::vector<std::string>& out, size_t max) {
        const json* v = find(key);
        if (!v) return true;
        if (!v->is_array()) return fail(key, "not a list");
        if (v->size() > max) return fail(key, "more than " + std::to_string(max) + " items");
        // A list that is present replaces the default, even when it is empty. A later bad item
        // leaves it partly filled, which does no harm because parse then drops the scratch
        // catalogue.
        out.clear();
        for (const json& item : *v) {
            if (!item.is_string()) return fail(key, "an item is not a string");
            if (item.get_ref<const std::string&>().size() > InHouseGamesData::kMaxTextBytes)
                return fail(key, "an item is too long");
            out.push_back(item.get<std::string>());
        }
        return true;
    }
};

// 1,048,576, far enough below the largest int that stepping a counter cannot overflow. It is not
// tied to the list lengths: a bundleCounter of 10 with three entries is accepted, and the rotation
// wraps it to 0.
constexpr int kMaxCounter = 1 << 20;

}  // namespace

InHouseGamesData::ReadResult InHouseGamesData::parse(const std::string& text,
                                                     InHouseGamesData& out) {
    ReadResult result;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        result.reason = "not JSON";
        return result;
    }
    if (!doc.is_object()) {
        result.reason = "not a JSON object";
        return result;
    }
    InHouseGamesData d;
    Reader r{doc, "", ""};
    bool ok = r.boolean("IsEnabled", d.IsEnabled) &&
              r.integer("AdRefreshTime", d.AdRefreshTime, 1, 3600) &&
              r.texts("buttonNames", d.buttonNames, kMaxButtonNames) &&
              r.integer("bundleCounter", d.bundleCounter, 0, kMaxCounter);
    if (ok) {
        // Without this key the catalogue is still accepted, with no entries to hand out.
        if (const json* list = r.find("inHouseSingleDatas")) {
            if (!list->is_array()) {
                ok = r.fail("inHouseSingleDatas", "not a list");
            } else if (list->size() > kMaxEntries) {
                ok = r.fail("inHouseSingleDatas",
                            "more than " + std::to_string(kMaxEntries) + " entries");
            } else {
                for (size_t i = 0; ok && i < list->size(); ++i) {
                    const json& item = (*list)[i];
                    const std::string where = "inHouseSingleDatas[" + std::to_string(i) + "]";
                    if (!item.is_object()) {
                        ok = r.fail(where, "not an object");
                        break;
                    }
                    InHouseSingleData e;
                    Reader er{item, where + ".", ""};
                    ok = er.enumeration("adUsageStatus", e.adUsageStatus, 1) &&
                         er.enumeration("inHouseAdPriority", e.inHouseAdPriority, 2) &&
                         er.enumeration("iH_AdType", e.iH_AdType, 1) &&
                         er.text("gameName", e.gameName) && er.text("bundleId", e.bundleId) &&
                         er.text("ios_ApId", e.ios_ApId) && er.text("gameURL", e.gameURL) &&
                         er.text("url_IOS", e.url_IOS) &&
                         er.texts("iconURLs", e.iconURLs, kMaxUrlsPerList) &&
                         er.integer("iconCounter", e.iconCounter, 0, kMaxCounter) &&
                         er.texts("videoURLs", e.videoURLs, kMaxUrlsPerList) &&
                         er.integer("videoCounter", e.videoCounter, 0, kMaxCounter);
                    // The entry's reader holds the reason, and the final result is taken from the
                    // outer one. The refused entry is still appended, but the loop ends and the
                    // whole scratch catalogue is discarded.
                    if (!ok) r.reason = er.reason;
                    d.inHouseSingleDatas.push_back(std::move(e));
                }
            }
        }
    }
    if (!ok) {
        result.reason = r.reason;
        return result;
    }
    out = std::move(d);
    result.accepted = true;
    return result;
}

std::string InHouseGamesData::toJson() const {
    json list = json::array();
    // Keys inside an entry come out sorted by name, whatever the order of these assignments. The
    // dump of this list escapes non-ASCII characters, while button names keep their UTF-8 bytes.
    for (const InHouseSingleData& e : inHouseSingleDatas) {
        json o = json::object();
        o["adUsageStatus"] = static_cast<int>(e.adUsageStatus);
        o["inHouseAdPriority"] = static_cast<int>(e.inHouseAdPriority);
        o["iH_AdType"] = static_cast<int>(e.iH_AdType);
        o["gameName"] = e.gameName;
        o["bundleId"] = e.bundleId;
        o["ios_ApId"] = e.ios_ApId;
        o["gameURL"] = e.gameURL;
        o["url_IOS"] = e.url_IOS;
        o["iconURLs"] = e.iconURLs;
        o["iconCounter"] = e.iconCounter;
        o["videoURLs"] = e.videoURLs;
        o["videoCounter"] = e.videoCounter;
        list.push_back(std::move(o));
    }
    // nlohmann's object keeps keys sorted; the document's order is written by hand.
    std::string s = "{\"IsEnabled\":" + json(IsEnabled).dump() +
                    ",\"AdRefreshTime\":" + std::to_string(AdRefreshTime) +
                    ",\"buttonNames\":" + json(buttonNames).dump() +
                    ",\"inHouseSingleDatas\":" + list.dump(-1, ' ', true) +
                    ",\"bundleCounter\":" + std::to_string(bundleCounter) + "}";
    return s;
}
