/*
 * Drives the promotion card as a cycle of two sequences. `Init` picks an entry and sets up its
 * picture or video, which starts a load and the display timer `Ads_CoRoutine`; when that timer
 * ends it starts the next selection. Load callbacks make the card visible, and `generation_` ties
 * each of them to the card that asked. `state_` records where the cycle stands, and `Update` uses
 * it to resume after a selection that found no entry.
 */
#include "publisher/inhouse/UI_InHouseAd.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/seq/Sequences.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/inhouse/InHouseAdsController.h"
#include "publisher/inhouse/InHouseReport.h"
#include "publisher/inhouse/StoreLink.h"

namespace {

// Null while there is no `AssignAdIds` instance: `OnEnable` then starts no selection, and
// `IsAdOfCurrGame` takes no entry for this game's own.
const AdsNetworkData* configuration() {
    AssignAdIds* ads = AssignAdIds::Instance();
    return ads ? &ads->adsNetwork() : nullptr;
}

// At least 1, so a refresh time of zero or less cannot make cards change without a pause; 5 when
// there is no controller.
int refreshSeconds() {
    InHouseAdsController* c = InHouseAdsController::Instance.get();
    return c ? std::max(1, c->inHouseGamesData.AdRefreshTime) : 5;
}

}  // namespace

void UI_InHouseAd::Start() {
    // `listening_` keeps a repeated `Start` from adding a second listener, which would handle one
    // press twice.
    if (GetItButton && !listening_) {
        listening_ = true;
        bh::Ref<UI_InHouseAd> self(this);
        GetItButton->onClick.AddListener([self] {
            if (self) self->GetItPressed();
        });
    }
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->interactable = false;
    }
    bh::Log::debug("InHouseStart_A");
    if (videoDownloader && videoDownloader->getVideoPlayer())
        videoPlayer = bh::Ref<bh::VideoPlayer>(videoDownloader->getVideoPlayer());
}

void UI_InHouseAd::OnEnable() {
    if (!canvasGroup)
        canvasGroup = bh::Ref<bh::CanvasGroup>(object().getComponent<bh::CanvasGroup>());
    const AdsNetworkData* config = configuration();
    // When the promotions are switched off, `state_` stays "off". `Update` reacts only to "none",
    // so nothing is selected until the card is enabled again.
    if (config && config->IsInHouseAdsEnabled) {
        bh::Log::debug("InHouseStart_B");
        runSelection();
        bh::Log::debug("InHouseStart_C");
    }
}

void UI_InHouseAd::OnDisable() {
    stopAll();
    state_ = "off";
}

void UI_InHouseAd::Update() {
    if (state_ != "none") return;
    InHouseAdsController* c = InHouseAdsController::Instance.get();
    // Compares with the version noted when no entry was found, so an unchanged catalogue is not
    // searched again on each frame.
    if (c && c->catalogueVersion() != catalogueSeen_) runSelection();
}

void UI_InHouseAd::stopAll() {
    // A disabled card neither times nor selects, and whatever its loads answer later is dropped.
    Quit_CoRoutine();
    stopSequence(selection_);
    inSelection_ = false;
    // Callbacks already handed out hold the old number, so a picture or video that arrives later
    // does not show the card.
    ++generation_;
}

void UI_InHouseAd::runSelection() {
    if (!inSelection_) stopSequence(selection_);
    selection_ = startSequence(Init());
}

// Repeats until an entry is set up or none is offered. The setup methods report an unusable entry
// through `skipped_`, and the loop then asks for another. An entry that was set up ends the loop;
// its display timer begins the next selection.
bh::Sequence UI_InHouseAd::Init() {
    inSelection_ = true;
    int skippedInRow = 0;
    while (true) {
        ++selections_;
        state_ = "selecting";
        if (canvasGroup) {
            canvasGroup->alpha = 0;
            canvasGroup->interactable = false;
        }
        co_await bh::waitRealSeconds(0.5);
        InHouseAdsController* controller = InHouseAdsController::Instance.get();
        InHouseSingleData* entry = controller ? controller->GetUnoccupiedAd() : nullptr;
        if (!entry) {
            state_ = "none";
            // With no controller the noted version is -1, so `Update` selects again once a
            // controller with another version exists.
            catalogueSeen_ = controller ? controller->catalogueVersion() : -1;
            break;
        }
        inHouseAdPriority = entry->inHouseAdPriority;
        InHouseAdPriority kind = entry->inHouseAdPriority;
        // Random is settled anew for each selection: an even draw gives a picture, an odd one a
        // video. `inHouseAdPriority` keeps the entry's own value, while `currAdPriority` gets the
        // settled kind, which the timer and the reports read.
        if (kind == InHouseAdPriority::Random)
            kind = world().random().range(0, 10) % 2 == 0 ? InHouseAdPriority::Image
                                                          : InHouseAdPriority::Video;
        // Cleared before each setup, or a skip from the previous round would make a good entry
        // look unusable.
        skipped_ = false;
        if (kind == InHouseAdPriority::Image) {
            currAdPriority = InHouseAdPriority::Image;
            ActiveDeactive(InHouseAdPriority::Image);
            SetupAdWithImage(*entry);
        } else if (kind == InHouseAdPriority::Video) {
            currAdPriority = InHouseAdPriority::Video;
            ActiveDeactive(InHouseAdPriority::Video);
            SetupAdWithVideo(*entry);
        } else {
            break;
        }
        if (!skipped_) break;
        // A pass over the whole catalogue with nothing to show waits before the next pass.
        const size_t count = controller->inHouseGamesData.inHouseSingleDatas.size();
        // With 3 entries, the third skip in a row brings the long wait; after the first and second
        // only the half second at the top of the loop passes.
        if (++skippedInRow >= static_cast<int>(count)) {
            state_ = "skipping";
            skippedInRow = 0;
            co_await bh::waitRealSeconds(refreshSeconds());
        }
    }
    inSelection_ = false;
}

// Uses the entry only until it returns; what the card needs later is copied into members. The
// counter chooses which of the entry's pictures is shown.
void UI_InHouseAd::SetupAdWithImage(InHouseSingleData& entry) {
    if (IsAdOfCurrGame(entry) || entry.iconURLs.empty()) {
        skipped_ = true;
        return;
    }
    // A counter past the end starts over: 3 with three URLs becomes 0. The negative test comes
    // first because the cast would turn -1 into a huge index.
    if (entry.iconCounter < 0 || static_cast<size_t>(entry.iconCounter) >= entry.iconURLs.size())
        entry.iconCounter = 0;
    HideAdVisibality();
    const std::string url = entry.iconURLs[static_cast<size_t>(entry.iconCounter)];
    // Makes callbacks of earlier cards stale; the lambda below keeps this number for comparison.
    const uint64_t generation = ++generation_;
    reportedThisCard_ = false;
    currActiveAd = entry;
    targetURL = entry.gameURL;
    currIcon_Video_URL = url;
    if (gameName) gameName->text = entry.gameName;
    if (buttonNameText) {
        InHouseAdsController* c = InHouseAdsController::Instance.get();
        buttonNameText->text = c ? c->GetRandomName() : "";
    }
    // Set before the load starts, so that it cannot overwrite the "shown" set by the callback.
    state_ = "loading";
    bh::Ref<UI_InHouseAd> self(this);
    if (imageDownloader)
        imageDownloader->Initialize(url, [self, generation](bool ok) {
            if (self && self->generation_ == generation) self->MakeAdVisible(ok);
        });
    // Started without waiting for the picture, so a load that fails still gives way to the next
    // card.
    ShowNew_Ad_In_Few_Seconds();
}

void UI_InHouseAd::SetupAdWithVideo(InHouseSingleData& entry) {
    bh::Log::debug("SetupAdWithVideo_A");
    bh::Log::debug("SetupAdWithVideo_Urls_" + std::to_string(entry.videoURLs.size()));
    bh::Log::debug("SetupAdWithVideo_VidConter_" + std::to_string(entry.videoCounter));
    if (IsAdOfCurrGame(entry) || entry.videoURLs.empty()) {
        skipped_ = true;
        bh::Log::debug("SetupAdWithVideo_Z");
        return;
    }
    bh::Log::debug("SetupAdWithVideo_B");
    if (entry.videoCounter < 0 || static_cast<size_t>(entry.videoCounter) >= entry.videoURLs.size())
        entry.videoCounter = 0;
    bh::Log::debug("SetupAdWithVideo_C");
    const std::string url = entry.videoURLs[static_cast<size_t>(entry.videoCounter)];
    const uint64_t generation = ++generation_;
    reportedThisCard_ = false;
    state_ = "loading";  // before the load: a cached video calls back at once
    if (videoDownloader) {
        // Cleared before the new load, or the timer could take the previous video's readiness for
        // this one's.
        videoDownloader->isPrepared = false;
        bh::Ref<UI_InHouseAd> self(this);
        videoDownloader->Initialize(url, [self, generation](bool ok) {
            if (self && self->generation_ == generation) self->MakeAdVisible(ok);
        });
    }
    bh::Log::debug("SetupAdWithVideo_D");
    if (gameName) gameName->text = entry.gameName;
    if (buttonNameText) {
        InHouseAdsController* c = InHouseAdsController::Instance.get();
        buttonNameText->text = c ? c->GetRandomName() : "";
    }
    bh::Log::debug("SetupAdWithVideo_E");
    targetURL = entry.gameURL;
    // May follow the load even when a cached video has already called back, because
    // `MakeAdVisible` reports only pictures. The video is reported by the timer started below,
    // which needs this copy and the URL.
    currActiveAd = entry;
    currIcon_Video_URL = url;
    bh::Log::debug("SetupAdWithVideo_F");
    ShowNew_Ad_In_Few_Seconds();
    bh::Log::debug("SetupAdWithVideo_G");
}

void UI_InHouseAd::report(const char* kind) {
    // One report per card seen; each setup clears the flag. Presses do not pass through here.
    if (reportedThisCard_ || !currActiveAd) return;
    reportedThisCard_ = true;
    InHouseReport::send(kind, currActiveAd->bundleId, currIcon_Video_URL);
}

void UI_InHouseAd::GetItPressed() {
    // A press counts only while the card can be seen, not while its media is still loading.
    if (!currActiveAd || !visible()) return;
    // `insert` tells whether the link is new to the set, so pressing the same refused link again
    // logs nothing more.
    if (StoreLink::isStoreLink(targetURL)) {
        bh::UrlOpener::open(targetURL);
    } else if (refusedLinks_.insert(targetURL).second) {
        bh::Log::warning("[QL] the link of the promoted game " +
                         InHouseReport::part(currActiveAd->bundleId) +
                         " is not a store link; it is not opened");
    }
    // Sent for refused links too, and for each accepted press.
    InHouseReport::send("clicked", currActiveAd->bundleId, currIcon_Video_URL);
}

void UI_InHouseAd::ActiveDeactive(InHouseAdPriority priority) {
    // Both surfaces go off first, so at most one is on afterwards, whatever was on before.
    if (imageDownloader) imageDownloader->object().setActive(false);
    if (videoDownloader) videoDownloader->object().setActive(false);
    if (priority == InHouseAdPriority::Image && imageDownloader)
        imageDownloader->object().setActive(true);
    else if (priority == InHouseAdPriority::Video && videoDownloader)
        videoDownloader->object().setActive(true);
}

bool UI_InHouseAd::IsAdOfCurrGame(const InHouseSingleData& entry) const {
    const AdsNetworkData* config = configuration();
    if (!config || entry.bundleId != config->rateUsSetting.googlePlayBundleID) return false;
    bh::Log::debug("SameBundle_" + InHouseReport::part(entry.bundleId));
    return true;
}

void UI_InHouseAd::MakeAdVisible(bool IsContentAssigned) {
    // A failed load leaves the card hidden; the display timer moves it on.
    if (!IsContentAssigned) return;
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->interactable = true;
        canvasGroup->blocksRaycasts = true;
    }
    if (animatorPop) {
        bh::Object& pop = animatorPop->object();
        // Switched off and on again so that the object is activated afresh for each card, even if
        // it was already active.
        pop.setActive(false);
        pop.setActive(true);
    }
    bh::Log::debug("MakeAdVisible_AnimPlay_A");
    state_ = "shown";
    // A picture is seen now; a video once it plays (the display timer reports it).
    if (currAdPriority == InHouseAdPriority::Image) report("image");
}

void UI_InHouseAd::HideAdVisibality() {
    object().setActive(true);
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->interactable = false;
        canvasGroup->blocksRaycasts = false;
    }
    bh::Log::debug("MakeAdVisible_AnimPlay_A");
}

void UI_InHouseAd::ShowNew_Ad_In_Few_Seconds() {
    // Stops the previous timer first: two running together would each start a selection.
    Quit_CoRoutine();
    Ads_Coroutine_Obj = startSequence(Ads_CoRoutine());
}

void UI_InHouseAd::Quit_CoRoutine() {
    stopSequence(Ads_Coroutine_Obj);
}

bool UI_InHouseAd::visible() const {
    return canvasGroup && canvasGroup->alpha > 0 && object().activeInHierarchy();
}

// Times the card on screen. A picture gets the refresh time; a video is first awaited and then
// gets its own length. Either way the countdown ends in a new selection.
bh::Sequence UI_InHouseAd::Ads_CoRoutine() {
    co_await bh::waitRealSeconds(0.3);
    if (currAdPriority == InHouseAdPriority::Video) {
        VideoDownloader* surface = videoDownloader.get();
        const double deadline = world().time().unscaledTime + kVideoPrepareTimeout;
        // Ends for any of three reasons: the surface is gone, the video is ready, or the deadline
        // has passed. With an unscaled time of 100 the deadline is 110.
        co_await bh::waitUntil([this, surface, deadline] {
            return !videoDownloader || (surface && surface->isPrepared) ||
                   world().time().unscaledTime >= deadline;
        });
        // Asks again because the wait does not say why it ended. A `t` of 0 skips the countdown,
        // so the next selection starts at once.
        if (!videoDownloader || !videoDownloader->isPrepared) {
            ++videoTimeouts_;
            bh::Log::warning(
                "[QL] the promotion video was not ready within 10 s; the next card "
                "comes");
            t = 0;
        } else {
            videoDownloader->isPrepared = false;
            bh::VideoPlayer* player = videoDownloader->getVideoPlayer();
            // The fraction is dropped: a video of 14.8 s counts down from 14. Without a player the
            // card changes at once.
            t = player ? static_cast<int>(player->length()) : 0;
            if (visible()) report("video");
        }
    } else {
        t = refreshSeconds();
    }
    // A card whose media has not appeared yet goes from "loading" to "waiting"; its callback can
    // still turn that into "shown".
    state_ = state_ == "shown" ? "shown" : "waiting";
    while (t > 0) {
        // Lowered before the wait, so a `t` of 3 gives three one-second waits and reads 2 during
        // the first.
        --t;
        co_await bh::waitRealSeconds(1);
    }
    runSelection();
}

BH_REGISTER_COMPONENT(UI_InHouseAd) {
    type.field("gameName", &UI_InHouseAd::gameName);
    type.field("GetItButton", &UI_InHouseAd::GetItButton);
    type.field("buttonNameText", &UI_InHouseAd::buttonNameText);
    type.field("imageDownloader", &UI_InHouseAd::imageDownloader);
    type.field("videoDownloader", &UI_InHouseAd::videoDownloader);
    type.field("animatorPop", &UI_InHouseAd::animatorPop);
    type.field("inHouseAdPriority", &UI_InHouseAd::inHouseAdPriority);
    type.field("targetURL", &UI_InHouseAd::targetURL);
    type.field("currIcon_Video_URL", &UI_InHouseAd::currIcon_Video_URL);
    type.field("currAdPriority", &UI_InHouseAd::currAdPriority);
    type.field("videoPlayer", &UI_InHouseAd::videoPlayer);
    type.field("canvasGroup", &UI_InHouseAd::canvasGroup);
    type.field("t", &UI_InHouseAd::t);
}
