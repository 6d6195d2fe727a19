#pragma once
// The cross-promotion catalogue: downloaded once (an HTTPS GET of the catalogue URL, 10 s, at
// most 256 KiB) when the ad start-up sequence reaches its last step, and handed out entry by
// entry in rotation. Until a download succeeds the scene's built-in catalogue is used; a failed
// or refused download keeps the catalogue in use.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/platform/HttpRequest.h"
#include "publisher/inhouse/InHouseGamesData.h"
#include "publisher/inhouse/InHouseIcons.h"

class InHouseAdsController : public bh::Component {
    BH_COMPONENT(InHouseAdsController)
  public:
    static inline bh::Ref<InHouseAdsController> Instance;

    static constexpr double kTimeoutSeconds = 10;
    static constexpr size_t kMaxBodyBytes = 256 * 1024;

    bool IsTesting = false;
    static constexpr const char* localFolderPath_EDITOR_Testing =
        "Assets/Quillory/InHouseDataFile/";
    static constexpr const char* FileName = "InHouseFile";
    std::string Live_URL;
    std::string Test_URL;
    /// The URL in use.
    std::string url;
    InHouseGamesData inHouseGamesData;
    /// Held, not used.
    std::map<std::string, InHouseIcons> dic_InHouseIcons;

    void Awake() override;
    void OnDestroy() override;

    /// Chooses the URL and starts the catalogue download (the ad start-up sequence).
    void Initialize();
    /// The next entry in rotation, or null with an empty catalogue. The pointer is good until
    /// the catalogue is replaced (a later frame at the earliest).
    InHouseSingleData* GetUnoccupiedAd();
    /// Simpler rotations that also move the entry's picture or video on; nothing calls them.
    InHouseSingleData* GetUnoccupiedImageAd(InHouseAdPriority priority);
    InHouseSingleData* GetUnoccupiedVideoAd(InHouseAdPriority priority);
    /// A caption of buttonNames, chosen at random; "" when there is none.
    std::string GetRandomName();
    /// Developer tool: writes the catalogue to the editor's file under the data folder.
    void CreateLocalFile_Editor();

    /// "built-in", "downloading", "downloaded" or "failed" (lastError() says why).
    const std::string& catalogueState() const { return state_; }
    const std::string& lastError() const { return error_; }
    int downloads() const { return downloads_; }
    /// Raised whenever a downloaded catalogue replaces the one in use.
    int catalogueVersion() const { return version_; }

  private:
    void onAnswer(bh::HttpResponse r);
    InHouseSingleData* takeEntry(bool advanceIcon, bool advanceVideo);
    std::string state_ = "built-in";
    std::string error_;
    int downloads_ = 0;
    int version_ = 0;
};
