// The cross-promotion catalogue, as the server sends it: any text is taken or refused with a
// short reason naming the key, a refusal leaves the catalogue in use as it was, what is taken
// stays within the document's bounds and reads back the same from its own form, and handing
// its entries out in rotation never leaves the list.
#include <string>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzTarget.h"
#include "publisher/inhouse/InHouseAdsController.h"
#include "publisher/inhouse/InHouseGamesData.h"

namespace {

std::string outOfBounds(const InHouseGamesData& d) {
    using D = InHouseGamesData;
    if (d.inHouseSingleDatas.size() > D::kMaxEntries) return "too many entries";
    if (d.buttonNames.size() > D::kMaxButtonNames) return "too many button names";
    if (d.AdRefreshTime < 1 || d.AdRefreshTime > 3600) return "refresh time out of range";
    if (d.bundleCounter < 0) return "a negative rotation counter";
    for (const std::string& n : d.buttonNames)
        if (n.size() > D::kMaxTextBytes) return "a long button name";
    for (const InHouseSingleData& e : d.inHouseSingleDatas) {
        if (e.iconURLs.size() > D::kMaxUrlsPerList || e.videoURLs.size() > D::kMaxUrlsPerList)
            return "too many media URLs";
        if (e.iconCounter < 0 || e.videoCounter < 0) return "a negative media counter";
        for (const std::string* t : {&e.gameName, &e.bundleId, &e.gameURL, &e.ios_ApId, &e.url_IOS})
            if (t->size() > D::kMaxTextBytes) return "a long text";
        const int priority = static_cast<int>(e.inHouseAdPriority);
        if (priority < 0 || priority > 2) return "an unknown priority";
    }
    return "";
}

}  // namespace

BH_FUZZ_TARGET(catalogue) {
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Off);
    const std::string text(bhfuzz::text(data, size));
    InHouseGamesData doc;
    doc.AdRefreshTime = 77;
    const std::string untouched = doc.toJson();
    InHouseGamesData::ReadResult read = InHouseGamesData::parse(text, doc);
    if (!read.accepted) {
        BH_FUZZ_CHECK(!read.reason.empty(), "a refusal without a reason");
        BH_FUZZ_CHECK(read.reason.size() < 200, "a reason that may quote the text: " + read.reason);
        BH_FUZZ_CHECK(doc.toJson() == untouched, "a refused catalogue changed the one in use");
        return;
    }
    const std::string bounds = outOfBounds(doc);
    BH_FUZZ_CHECK(bounds.empty(), bounds);
    const std::string written = doc.toJson();
    InHouseGamesData back;
    InHouseGamesData::ReadResult again = InHouseGamesData::parse(written, back);
    BH_FUZZ_CHECK(again.accepted, "the written catalogue is refused: " + again.reason);
    BH_FUZZ_CHECK(back.toJson() == written, "the catalogue changed over a write and a read");

    // The rotation, as the card takes entries: every entry handed out is one of the list (the
    // card itself brings a media counter past its list back to the first).
    bh::World world(context);
    auto* controller = world.createObject("InHouseAds").addComponent<InHouseAdsController>();
    controller->inHouseGamesData = doc;
    auto& entries = controller->inHouseGamesData.inHouseSingleDatas;
    for (int i = 0; i < 8; ++i) {
        InHouseSingleData* e =
            i % 4 == 2   ? controller->GetUnoccupiedImageAd(InHouseAdPriority::Image)
            : i % 4 == 3 ? controller->GetUnoccupiedVideoAd(InHouseAdPriority::Video)
                         : controller->GetUnoccupiedAd();
        if (entries.empty()) {
            BH_FUZZ_CHECK(e == nullptr, "an entry from an empty catalogue");
            continue;
        }
        BH_FUZZ_CHECK(e >= entries.data() && e < entries.data() + entries.size(),
                      "an entry outside the list");
    }
    (void)controller->GetRandomName();
}
