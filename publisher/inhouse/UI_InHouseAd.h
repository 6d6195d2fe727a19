#pragma once
// The promotion card: one promoted game at a time, with its name, a picture or a playing video,
// a caption and a button that opens the game's store page. Entries come from the catalogue in
// rotation (InHouseAdsController); this game's own entry is skipped. The card shows only once
// its media is ready; a picture card changes after AdRefreshTime seconds, a video card after
// its video's length. Each card seen and each press is reported ("InHouseAds").
//
// Beyond the plain cycle: a video that is not prepared within 10 s moves the card on; every
// card's loads carry a generation, so a late answer for an earlier card is dropped; a card is
// reported only when it was visible; disabling the card stops its selection as well as its
// timer; when a whole pass finds nothing to show, the next pass waits AdRefreshTime seconds;
// the button opens only store links (StoreLink), and any other link is logged once; a card
// that found no entry (the catalogue was not there yet) selects again when a catalogue arrives.
#include <optional>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/media/VideoPlayer.h"
#include "engine/seq/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "publisher/inhouse/ImageDownloader.h"
#include "publisher/inhouse/InHouseSingleData.h"
#include "publisher/inhouse/VideoDownloader.h"

class UI_InHouseAd : public bh::Component {
    BH_COMPONENT(UI_InHouseAd)
  public:
    /// Wall-clock seconds a video may take to be prepared before the card moves on.
    static constexpr double kVideoPrepareTimeout = 10;

    bh::Ref<bh::UIText> gameName;
    bh::Ref<bh::UIButton> GetItButton;
    bh::Ref<bh::UIText> buttonNameText;
    bh::Ref<ImageDownloader> imageDownloader;
    bh::Ref<VideoDownloader> videoDownloader;
    bh::Ref<bh::Animator> animatorPop;
    InHouseAdPriority inHouseAdPriority = InHouseAdPriority::Image;
    std::string targetURL;
    std::string currIcon_Video_URL;
    InHouseAdPriority currAdPriority = InHouseAdPriority::Image;
    /// The entry on screen (a copy: the catalogue may be replaced while it shows).
    std::optional<InHouseSingleData> currActiveAd;
    bh::Ref<bh::VideoPlayer> videoPlayer;
    bh::Ref<bh::CanvasGroup> canvasGroup;
    bh::SeqHandle Ads_Coroutine_Obj;
    /// Seconds left on the display timer.
    int t = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void GetItPressed();
    void ActiveDeactive(InHouseAdPriority priority);
    bool IsAdOfCurrGame(const InHouseSingleData& entry) const;
    void MakeAdVisible(bool IsContentAssigned);
    void HideAdVisibality();
    void ShowNew_Ad_In_Few_Seconds();
    void Quit_CoRoutine();
    void SetupAdWithImage(InHouseSingleData& entry);
    void SetupAdWithVideo(InHouseSingleData& entry);

    // For the driver and tests.
    bool visible() const;
    uint64_t generation() const { return generation_; }
    /// "off", "selecting", "waiting", "loading", "shown", "none" (no entry), "skipping".
    const std::string& state() const { return state_; }
    int selections() const { return selections_; }
    int videoTimeouts() const { return videoTimeouts_; }
    int refusedLinks() const { return static_cast<int>(refusedLinks_.size()); }

  private:
    bh::Sequence Init();
    bh::Sequence Ads_CoRoutine();
    void runSelection();
    void stopAll();
    void report(const char* kind);
    bool reportedThisCard_ = false;
    int catalogueSeen_ = -1;  // the catalogue version of the selection that found no entry
    bh::SeqHandle selection_;
    bool inSelection_ = false;
    bool skipped_ = false;
    bool listening_ = false;
    uint64_t generation_ = 0;
    std::string state_ = "off";
    int selections_ = 0;
    int videoTimeouts_ = 0;
    std::set<std::string> refusedLinks_;
};
