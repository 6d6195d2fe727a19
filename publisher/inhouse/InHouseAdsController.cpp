/*
 * Fetches the promotion catalogue and deals its entries out in rotation. Initialize sends the
 * request and returns; the answer reaches onAnswer later, which swaps in a new catalogue only
 * after parse has accepted it. The rotation position, bundleCounter, is part of the catalogue, so
 * a swap replaces the position too and invalidates entry pointers handed out earlier.
 * GetUnoccupiedAd and its two variants check that position against the list before takeEntry uses
 * it as an index.
 */
#include "publisher/inhouse/InHouseAdsController.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Log.h"

void InHouseAdsController::Awake() {
    // The first one stays: a copy in a boot scene loaded again goes with its scene.
    if (Instance && Instance.get() != this) return;
    Instance = bh::Ref<InHouseAdsController>(this);
    world().dontDestroyOnLoad(object());
    // From -1 the first request would take the wrap path and entry 0 would come up twice; from 0
    // it is an ordinary step.
    if (inHouseGamesData.bundleCounter < 0) inHouseGamesData.bundleCounter = 0;
}

void InHouseAdsController::OnDestroy() {
    // A duplicate that leaves with its scene must not clear the reference to the one that stays.
    if (Instance.get() == this) Instance = {};
}

void InHouseAdsController::Initialize() {
    url = IsTesting ? Test_URL : Live_URL;
    bh::Log::debug("URL_InHouseFile_" + url);
    state_ = "downloading";
    ++downloads_;
    bh::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = kTimeoutSeconds;
    request.maxBodyBytes = kMaxBodyBytes;
    request.maxRedirects = 3;  // followed to https only
    // The callback keeps a handle and asks it for the component when the answer arrives, because
    // the component may have been destroyed while the request was under way.
    bh::Ref<InHouseAdsController> self(this);
    world().system<bh::HttpClient>().send(std::move(request), [self](bh::HttpResponse r) {
        if (InHouseAdsController* c = self.get()) c->onAnswer(std::move(r));
    });
}

void InHouseAdsController::onAnswer(bh::HttpResponse r) {
    if (!r.ok()) {
        state_ = "failed";
        error_ = r.completed() ? "status " + std::to_string(r.status) : r.errorText;
        bh::Log::error("Failed to download game data: " + error_);
        return;
    }
    InHouseGamesData doc;
    InHouseGamesData::ReadResult read = InHouseGamesData::parse(r.body, doc);
    if (!read.accepted) {
        state_ = "failed";
        error_ = "the catalogue is refused: " + read.reason;
        bh::Log::error("Failed to download game data: " + error_);
        return;
    }
    // Both failure paths return before this point, so they leave the entries, the rotation
    // position and the version as they were.
    inHouseGamesData = std::move(doc);
    ++version_;
    state_ = "downloaded";
    error_.clear();
    bh::Log::debug("SaraData_A_" + inHouseGamesData.toJson());
}

// The caller must have checked that bundleCounter is inside the list. The entry's own counter
// moves before the entry is returned: with three icons and iconCounter 0, the caller sees 1.
// bundleCounter may end equal to the list size, which the next request treats as the wrap.
InHouseSingleData* InHouseAdsController::takeEntry(bool advanceIcon, bool advanceVideo) {
    auto& entries = inHouseGamesData.inHouseSingleDatas;
    int& counter = inHouseGamesData.bundleCounter;
    InHouseSingleData& e = entries[static_cast<size_t>(counter)];
    bh::Log::debug("IconConuter_A_" + std::to_string(counter) + "Data_" + e.bundleId);
    if (advanceIcon) e.SetIconCounter();
    if (advanceVideo) e.SetVideoCounter();
    ++counter;
    return &e;
}

// With three entries and position 0, successive calls return entries 0, 1, 2, 0, 0, 1: the fourth
// call is the wrap, the fifth an ordinary step from 0.
InHouseSingleData* InHouseAdsController::GetUnoccupiedAd() {
    auto& entries = inHouseGamesData.inHouseSingleDatas;
    if (entries.empty()) return nullptr;
    int& counter = inHouseGamesData.bundleCounter;
    if (counter < 0 || static_cast<size_t>(counter) >= entries.size()) {
        // The wrap hands out entry 0 without moving on, so it comes up again next time.
        counter = 0;
        return &entries[0];
    }
    const InHouseSingleData& e = entries[static_cast<size_t>(counter)];
    // A Video entry without videos moves neither of its counters, and a Random entry moves neither
    // as well.
    const bool video = e.inHouseAdPriority == InHouseAdPriority::Video && !e.videoURLs.empty();
    const bool image = e.inHouseAdPriority == InHouseAdPriority::Image;
    return takeEntry(image, video);
}

// The priority argument is ignored: the next entry is taken whatever its own priority, and its
// icon counter moves except on the wrap.
InHouseSingleData* InHouseAdsController::GetUnoccupiedImageAd(InHouseAdPriority) {
    auto& entries = inHouseGamesData.inHouseSingleDatas;
    if (entries.empty()) return nullptr;
    int& counter = inHouseGamesData.bundleCounter;
    if (counter >= 0 && static_cast<size_t>(counter) < entries.size())
        return takeEntry(true, false);
    counter = 0;
    return &entries[0];
}

InHouseSingleData* InHouseAdsController::GetUnoccupiedVideoAd(InHouseAdPriority) {
    auto& entries = inHouseGamesData.inHouseSingleDatas;
    if (entries.empty()) return nullptr;
    int& counter = inHouseGamesData.bundleCounter;
    if (counter >= 0 && static_cast<size_t>(counter) < entries.size())
        return takeEntry(false, true);
    counter = 0;
    return &entries[0];
}

std::string InHouseAdsController::GetRandomName() {
    const auto& names = inHouseGamesData.buttonNames;
    // With no names there is no valid index to draw, so this test has to come before the call to
    // range.
    if (names.empty()) return "";
    return names[static_cast<size_t>(world().random().range(0, static_cast<int>(names.size())))];
}

void InHouseAdsController::CreateLocalFile_Editor() {
    bh::Log::debug("Saving_Local_InHouseFile");
    const std::string name = std::string(FileName) + ".json";
    // The text includes the current counters, so the file records where the rotation stood.
    bh::FileResult r = bh::DataFolder::writeFileAtomic(name, inHouseGamesData.toJson());
    if (!r.ok()) bh::Log::warning("[QL] " + r.message);
}

// These numbers match the ones toJson writes and parse accepts, so renumbering a value changes the
// meaning of existing documents.
BH_REGISTER_ENUM(InHouseAdPriority, {{"Image", 0}, {"Video", 1}, {"Random", 2}});
BH_REGISTER_ENUM(AdUsageStatus, {{"Free", 0}, {"Occupied", 1}});
BH_REGISTER_ENUM(IH_AdType, {{"Image", 0}, {"Video", 1}});

BH_REGISTER_RECORD(InHouseSingleData) {
    type.field("adUsageStatus", &InHouseSingleData::adUsageStatus);
    type.field("inHouseAdPriority", &InHouseSingleData::inHouseAdPriority);
    type.field("iH_AdType", &InHouseSingleData::iH_AdType);
    type.field("gameName", &InHouseSingleData::gameName);
    type.field("bundleId", &InHouseSingleData::bundleId);
    type.field("ios_ApId", &InHouseSingleData::ios_ApId);
    type.field("gameURL", &InHouseSingleData::gameURL);
    type.field("url_IOS", &InHouseSingleData::url_IOS);
    type.field("iconURLs", &InHouseSingleData::iconURLs);
    type.field("iconCounter", &InHouseSingleData::iconCounter);
    type.field("videoURLs", &InHouseSingleData::videoURLs);
    type.field("videoCounter", &InHouseSingleData::videoCounter);
}

BH_REGISTER_RECORD(InHouseGamesData) {
    type.field("IsEnabled", &InHouseGamesData::IsEnabled);
    type.field("AdRefreshTime", &InHouseGamesData::AdRefreshTime);
    type.field("buttonNames", &InHouseGamesData::buttonNames);
    type.field("inHouseSingleDatas", &InHouseGamesData::inHouseSingleDatas);
    type.field("bundleCounter", &InHouseGamesData::bundleCounter);
}

// The download's state, error text and counts are not registered, and neither is dic_InHouseIcons.
BH_REGISTER_COMPONENT(InHouseAdsController) {
    type.field("IsTesting", &InHouseAdsController::IsTesting);
    type.field("Live_URL", &InHouseAdsController::Live_URL);
    type.field("Test_URL", &InHouseAdsController::Test_URL);
    type.field("url", &InHouseAdsController::url);
    type.field("inHouseGamesData", &InHouseAdsController::inHouseGamesData);
}
