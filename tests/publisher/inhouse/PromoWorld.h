/*
 * Runs the promotion card end to end in a test: a PromoWorld hooks the log and the link opener,
 * open() builds the scene and starts the catalogue download, and frame(), runUntil() and runFor()
 * move simulated time on while requests are answered. Tests then read the public pointers and the
 * recorded lists. The free functions at the end write the catalogue JSON and store links for the
 * server to hand out. Calling open() again acts as a restart on the same data folder, so cached
 * media carries over.
 */
#pragma once
// A promotion card in a world of its own, as the boot scene holds it: the ad set-up with
// cross-promotion on, the analytics dispatcher, the catalogue controller and the card with its
// picture and video surfaces, on a fresh data folder, against a local HTTPS test server. Opened
// links are recorded, never handed to the desktop; reported events are read from the log.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Context.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/UrlOpener.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/analytics/ThreadDispatcher.h"
#include "publisher/inhouse/InHouseAdsController.h"
#include "publisher/inhouse/MediaCache.h"
#include "publisher/inhouse/UI_InHouseAd.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/TestHttpsServer.h"

namespace bhtest {

inline constexpr const char* kThisGame = "com.quillory.bunhouse";

// Keep one alive at a time, since the link handler, log settings and data folder it sets belong to
// the whole process. The data folder and server are held by reference and must outlive it, and the
// members that use the world need open() first.
class PromoWorld {
  public:
    using Clock = std::chrono::steady_clock;

    PromoWorld(const TempFolder& data, const TestHttpsServer& server)
        : data_(data), server_(server) {
        bh::Log::setLevel(bh::LogLevel::Debug);
        bh::Log::setConsoleOutput(false);
        sink_ = bh::Log::addSink([this](bh::LogLevel level, std::string_view line) {
            if (level >= bh::LogLevel::Warning) warnings.emplace_back(line);
            const std::string l(line);
            // The search includes the line break, so a report is found only where it starts a
            // later line of a log message. For "x\nInHouseAds:a\ny" the break is at 1 and the next
            // at 14, which gives the 12 characters of "InHouseAds:a".
            const size_t at = l.find("\nInHouseAds:");
            if (at != std::string::npos) {
                const size_t end = l.find('\n', at + 1);
                reports.push_back(l.substr(at + 1, end == std::string::npos ? end : end - at - 1));
            }
        });
        bh::UrlOpener::setHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~PromoWorld() {
        // The world goes first, while the sink and link handler still work, so whatever its
        // objects log or open on the way out is still recorded. Both hooks capture this object and
        // have to be removed before it is gone.
        world.reset();
        ThreadDispatcher::clear();
        bh::UrlOpener::setHandler({});
        bh::Log::removeSink(sink_);
        bh::Log::setConsoleOutput(true);
        bh::Log::setLevel(bh::LogLevel::Error);
        bh::DataFolder::setDirectory({});
    }

    /// A start of the application: the publisher's objects, then the catalogue download.
    void open(const std::string& catalogueUrl, bool inHouseAdsEnabled = true) {
        // The old world is destroyed before the preferences close and the folder is set, so its
        // objects do not end their lives against the new run's state.
        world.reset();
        bh::PlayerPrefs::close();
        bh::DataFolder::setDirectory(data_.path());
        world = std::make_unique<bh::World>(bh::Context::current(), 7);
        world->createScene("Boot", 0);
        // The test server's certificate has to be accepted before Initialize() starts the first
        // HTTPS request.
        world->system<bh::HttpClient>().setExtraCaFile(server_.caFile());
        bh::Object& ads = world->createObject("AssignAdIds");
        ads.addComponent<AssignAdIds>();
        AdsNetworkData& config = AssignAdIds::Instance()->adsNetwork();
        config.IsInHouseAdsEnabled = inHouseAdsEnabled;
        config.rateUsSetting.googlePlayBundleID = kThisGame;
        world->createObject("Dispatcher").addComponent<ThreadDispatcher>();
        bh::Object& root = world->createObject("InHouseAds");
        controller = root.addComponent<InHouseAdsController>();
        controller->Live_URL = catalogueUrl;
        buildCard(root);
        // Comes last because the address, the settings and the card all have to be in place when
        // the download begins.
        controller->Initialize();
    }

    // Simulated time runs as fast as the machine allows. The short wait while requests are pending
    // gives the server real time to answer, or a simulated time limit could pass before any reply.
    void frame() {
        world->tick(1.0 / 60.0);
        auto& http = world->system<bh::HttpClient>();
        if (http.pendingCount() > 0) http.wait(2);
    }
    // Gives up with false at whichever limit comes first: 30 simulated seconds are about 1800
    // frames, and the real limit stops a run whose frames are slow. The condition is tested before
    // the first frame, so one that already holds costs none.
    bool runUntil(const std::function<bool()>& done, double simLimit = 30, double realLimit = 20) {
        const double end = world->time().unscaledTime + simLimit;
        const auto realEnd = Clock::now() + std::chrono::duration<double>(realLimit);
        while (!done()) {
            if (world->time().unscaledTime > end || Clock::now() > realEnd) return false;
            frame();
        }
        return true;
    }
    // Counts unscaled time, so a changed time scale in the game does not alter how long this runs.
    void runFor(double seconds) {
        const double end = world->time().unscaledTime + seconds;
        while (world->time().unscaledTime < end) frame();
    }
    // Settled also covers a failed download: any state other than "downloading" counts.
    bool catalogueSettled() const { return controller->catalogueState() != "downloading"; }

    /// The card's picture or video texture as shown (null when none).
    const bh::Texture2D* shownPicture() const {
        return pictureImage && pictureImage->texture ? pictureImage->texture.get() : nullptr;
    }
    std::vector<std::string> cachedNames() const {
        std::vector<std::string> out;
        // A separate cache object reads the folder itself, so the names come from the disk and not
        // from the running card's memory.
        for (auto& e : MediaCache(data_.path() / MediaCache::kFolderName).contents())
            out.push_back(e.name);
        return out;
    }
    void setCardActive(bool on) { card->object().setActive(on); }

    // Owns every object the raw pointers below refer to; each open() replaces them all, so a
    // pointer copied earlier must not be used afterwards.
    std::unique_ptr<bh::World> world;
    InHouseAdsController* controller = nullptr;
    UI_InHouseAd* card = nullptr;
    bh::UIImage* pictureImage = nullptr;
    bh::UIImage* videoImage = nullptr;
    ImageDownloader* picture = nullptr;
    VideoDownloader* video = nullptr;
    bh::VideoPlayer* player = nullptr;
    bh::UIButton* button = nullptr;
    // These lists are not cleared by open(), so after a restart they still hold the earlier run's
    // entries.
    std::vector<std::string> warnings, reports, opened;

  private:
    void buildCard(bh::Object& root) {
        bh::World& w = *world;
        bh::Object& o = w.createObject("InHouseAdCard", &root);
        o.setActive(false);  // wired up first, enabled last, as a scene does
        auto* group = o.addComponent<bh::CanvasGroup>();
        card = o.addComponent<UI_InHouseAd>();
        card->canvasGroup = bh::Ref<bh::CanvasGroup>(group);
        card->gameName = bh::Ref<bh::UIText>(w.createObject("Name", &o).addComponent<bh::UIText>());
        bh::Object& b = w.createObject("GetItButton", &o);
        button = b.addComponent<bh::UIButton>();
        card->GetItButton = bh::Ref<bh::UIButton>(button);
        card->buttonNameText =
            bh::Ref<bh::UIText>(w.createObject("Caption", &b).addComponent<bh::UIText>());
        bh::Object& pic = w.createObject("Picture", &o);
        pictureImage = pic.addComponent<bh::UIImage>();
        picture = pic.addComponent<ImageDownloader>();
        card->imageDownloader = bh::Ref<ImageDownloader>(picture);
        // The image, player and downloader share one object, and no reference between them is set
        // here; the card itself is given only the downloader.
        bh::Object& vid = w.createObject("Video", &o);
        videoImage = vid.addComponent<bh::UIImage>();
        player = vid.addComponent<bh::VideoPlayer>();
        video = vid.addComponent<VideoDownloader>();
        card->videoDownloader = bh::Ref<VideoDownloader>(video);
        card->animatorPop =
            bh::Ref<bh::Animator>(w.createObject("Pop", &o).addComponent<bh::Animator>());
        o.setActive(true);
    }

    const TempFolder& data_;
    const TestHttpsServer& server_;
    int sink_ = 0;
};

/// A catalogue of the given entries (JSON objects) with AdRefreshTime `refresh`.
inline std::string catalogue(const std::vector<std::string>& entries, int refresh = 5) {
    // Entries are pasted in as they are, so each must already be valid JSON. Two become "a,b", and
    // none leaves an empty array.
    std::string list;
    for (const std::string& e : entries) list += (list.empty() ? "" : ",") + e;
    return R"({"IsEnabled": true, "AdRefreshTime": )" + std::to_string(refresh) +
           R"(, "buttonNames": ["Play now"], "inHouseSingleDatas": [)" + list +
           R"(], "bundleCounter": 0})";
}

inline std::string storeLink(const std::string& id) {
    return "https://play.google.com/store/apps/details?id=" + id;
}

/// An entry (priority 0 picture, 1 video) with one media URL and a link.
inline std::string entry(const std::string& id, int priority, const std::string& mediaUrl,
                         const std::string& link) {
    // Any priority other than 1 puts the address under the picture key.
    const std::string key = priority == 1 ? "videoURLs" : "iconURLs";
    nlohmann::json e = {{"inHouseAdPriority", priority},
                        {"gameName", "Game " + id},
                        {"bundleId", id},
                        {"gameURL", link},
                        {key, {mediaUrl}}};
    // Serialising through the JSON library escapes quotes and the like in the arguments, which
    // keeps the entry fit for pasting into catalogue().
    return e.dump();
}

}  // namespace bhtest
