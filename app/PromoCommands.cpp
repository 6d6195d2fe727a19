/*
 * Reports the state of the in-house promotion and can put a local file on its card. The `promo`
 * command collects three parts through promoMembers: the controller's catalogue, the first card
 * with its downloaders, and the media cache. showPromoMedia works through a frame hook that waits
 * for the controller, a card and the ad settings to exist; it then stores the file in the cache,
 * replaces the catalogue with a single entry pointing to it and restarts the card.
 */
#include "app/PromoCommands.h"

#include <memory>

#include "app/App.h"
#include "app/Driver.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/media/ImageDecoder.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/inhouse/InHouseAdsController.h"
#include "publisher/inhouse/InHouseReport.h"
#include "publisher/inhouse/MediaCache.h"
#include "publisher/inhouse/StoreLink.h"
#include "publisher/inhouse/UI_InHouseAd.h"

namespace app {

namespace {

const char* priorityName(InHouseAdPriority p) {
    switch (p) {
        case InHouseAdPriority::Image:
            return "Image";
        case InHouseAdPriority::Video:
            return "Video";
        case InHouseAdPriority::Random:
            return "Random";
    }
    // Reached only by a value outside the enumerators, as the switch returns for each case it
    // lists.
    return "?";
}

nlohmann::json promoMembers(bh::World& world) {
    nlohmann::json out;
    InHouseAdsController* c = InHouseAdsController::Instance.get();
    // Without a controller "catalogue" is null, yet the card and the cache are still reported.
    if (c) {
        const InHouseGamesData& d = c->inHouseGamesData;
        out["catalogue"] = {{"state", c->catalogueState()},
                            {"error", c->lastError()},
                            {"url", c->url},
                            {"entries", d.inHouseSingleDatas.size()},
                            {"bundleCounter", d.bundleCounter},
                            {"AdRefreshTime", d.AdRefreshTime}};
    } else {
        out["catalogue"] = nullptr;
    }
    auto cards = world.findObjectsOfType<UI_InHouseAd>(true);
    if (cards.empty()) {
        out["card"] = nullptr;
    } else {
        // Only the first card found is described, even if the world holds more.
        UI_InHouseAd& card = *cards.front();
        nlohmann::json current = nullptr;
        // "current" stays null while the card has no ad chosen.
        if (card.currActiveAd) {
            // Catalogue texts go out as their safe analytics forms: the driver's output is a log.
            current = {
                {"gameName", InHouseReport::part(card.currActiveAd->gameName)},
                {"bundleId", InHouseReport::part(card.currActiveAd->bundleId)},
                {"kind", priorityName(card.currAdPriority)},
                {"media", InHouseReport::part(InHouseReport::fileNameOf(card.currIcon_Video_URL))},
                {"storeLink", StoreLink::isStoreLink(card.targetURL)}};
        }
        out["card"] = {{"state", card.state()},
                       {"visible", card.visible()},
                       {"selections", card.selections()},
                       {"videoTimeouts", card.videoTimeouts()},
                       {"t", card.t},
                       {"current", current}};
        nlohmann::json media = nlohmann::json::object();
        // "image" and "video" are present only when the card has that downloader, so "media" can
        // be an empty object.
        if (ImageDownloader* p = card.imageDownloader.get()) {
            const auto& tex =
                card.imageDownloader->image ? card.imageDownloader->image->texture : nullptr;
            // Width and height are 0 until the downloader's image has a texture.
            media["image"] = {{"state", p->state()},
                              {"source", p->source()},
                              {"error", p->lastError()},
                              {"width", tex ? tex->width : 0},
                              {"height", tex ? tex->height : 0}};
        }
        if (VideoDownloader* v = card.videoDownloader.get()) {
            // The player can be null, so each figure taken from it falls back to false or zero.
            bh::VideoPlayer* player = v->getVideoPlayer();
            media["video"] = {{"state", v->state()},
                              {"source", v->source()},
                              {"error", v->lastError()},
                              {"prepared", player && player->isPrepared()},
                              {"length", player ? player->length() : 0.0},
                              {"frameRate", player ? player->frameRate() : 0.0},
                              {"time", player ? player->time() : 0.0},
                              {"framesDecoded", player ? player->framesDecoded() : 0}};
        }
        out["media"] = media;
    }
    // The total is summed from the listed entries, so "bytes" agrees with "files" in the same
    // answer.
    MediaCache cache;
    nlohmann::json files = nlohmann::json::array();
    uint64_t total = 0;
    for (const MediaCache::Entry& e : cache.contents()) {
        files.push_back({{"name", e.name}, {"bytes", e.bytes}});
        total += e.bytes;
    }
    out["cache"] = {{"files", files}, {"bytes", total}, {"capBytes", cache.capBytes()}};
    return out;
}

}  // namespace

void addPromoCommands(App& app, Driver& driver) {
    driver.add("promo", "promo", [&app](const Driver::Args& a) {
        if (!a.empty()) throw DriverError("promo takes no arguments");
        return promoMembers(app.world());
    });
}

// The hook refers to the world by reference, so the world must outlive it. The flag is shared so
// that copies of the hook see the same value; once it is set, later frames return at once.
void showPromoMedia(bh::World& world, const std::string& file) {
    auto done = std::make_shared<bool>(false);
    world.addHook(bh::Phase::Frame, 1000, [&world, file, done] {
        if (*done) return;
        InHouseAdsController* c = InHouseAdsController::Instance.get();
        auto cards = world.findObjectsOfType<UI_InHouseAd>(true);
        // Tries again each frame until all three exist, as they may appear only after some scenes
        // have loaded.
        if (!c || cards.empty() || !AssignAdIds::Instance()) return;
        *done = true;
        // The flag is already set at this point, so a file that cannot be read is logged once and
        // not tried again.
        std::string bytes;
        // 20u << 20 is 20 × 1,048,576, a limit of 20,971,520 bytes.
        bh::FileResult read = bh::DataFolder::readRegularFile(file, 20u << 20, bytes);
        if (!read.ok()) {
            bh::Log::error("--promo-media: " + read.message);
            return;
        }
        const bh::ImageFormat format = bh::ImageDecoder::formatOf(bytes);
        // A file the decoder does not recognise as a picture is treated as an MP4 video.
        const bool picture = format != bh::ImageFormat::Unknown;
        const std::string ext = picture ? bh::ImageDecoder::extensionOf(format) : "mp4";
        // The name ends in the reserved .invalid domain, which does not resolve, so the URL serves
        // as a cache key. The catalogue entry below must list exactly this string to refer to the
        // stored bytes.
        const std::string url = "https://quillory.invalid/inhouse/demo." + ext;
        MediaCache().store(url, picture ? MediaKind::Image : MediaKind::Video, ext, bytes);
        InHouseSingleData e;
        e.inHouseAdPriority = picture ? InHouseAdPriority::Image : InHouseAdPriority::Video;
        e.gameName = "Pizza Shop";
        e.bundleId = "com.quillory.pizzashop";
        e.gameURL = "https://play.google.com/store/apps/details?id=com.quillory.pizzashop";
        (picture ? e.iconURLs : e.videoURLs).push_back(url);
        // The whole catalogue is replaced, not extended, which leaves the demo entry as the only
        // one to choose.
        c->inHouseGamesData = InHouseGamesData{};
        c->inHouseGamesData.buttonNames = {"PLAY NOW"};
        c->inHouseGamesData.inHouseSingleDatas = {e};
        // Set before the card restarts, so that in-house ads are already enabled when it comes up.
        AssignAdIds::Instance()->adsNetwork().IsInHouseAdsEnabled = true;
        bh::Object& o = cards.front()->object();
        // Switching the object off and on sends a card that was already active through activation
        // again, now with the new catalogue in place; the order of these steps matters.
        o.setActive(false);
        o.setActive(true);
    });
}

}  // namespace app
