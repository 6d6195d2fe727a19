// The shipped boot scene with cross-promotion on in the fetched configuration: the ad start-up
// sequence starts the catalogue download about 5 s after consent, and the game scene's card,
// which found no entry before, shows the promoted game's picture once the catalogue is in.
#include <gtest/gtest.h>

#include "publisher/ads/AssignAdIds.h"
#include "publisher/inhouse/InHouseAdsController.h"
#include "publisher/inhouse/UI_InHouseAd.h"
#include "tests/publisher/BootWorld.h"
#include "tests/publisher/ConfigDocuments.h"
#include "tests/support/TestHttpsServer.h"
#include "tests/support/TestMedia.h"

namespace {

// The configuration, the catalogue and the picture all come from one local server. All three
// answers are scripted before the world opens, because the boot scene begins fetching as soon as
// it runs.
TEST(BootPromo, TheStartUpSequenceFetchesTheCatalogueAndTheCardShowsItsEntry) {
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Off);
    bhtest::TestHttpsServer server;
    AdsNetworkData doc = bhtest::serverDocument("PROMO", 40);
    // The flag has to be set before toJson() below, since the server keeps only the serialised
    // text.
    doc.IsInHouseAdsEnabled = true;
    server.answer("/config.json", bhtest::reply(200, doc.toJson()));
    nlohmann::json entry = {
        {"inHouseAdPriority", 0},
        {"gameName", "Pizza Shop"},
        {"bundleId", "com.quillory.pizzashop"},
        {"gameURL", "https://play.google.com/store/apps/details?id=com.quillory.pizzashop"},
        {"iconURLs", {server.url("/media/pizza.png")}}};
    server.answer("/catalogue.json",
                  bhtest::reply(200, nlohmann::json{{"AdRefreshTime", 5},
                                                    {"buttonNames", {"PLAY"}},
                                                    {"inHouseSingleDatas", {entry}}}
                                         .dump()));
    server.answer("/media/pizza.png",
                  bhtest::reply(200, bhtest::makePng(32, 32, {240, 160, 30}), "image/png"));
    bhtest::TempFolder data;
    bhtest::BootWorld boot(data);
    // The hook points the controller at the local catalogue before the start-up sequence reaches
    // its download. Set after the boot has settled, the address could come too late for the one
    // request this test counts.
    boot.open(bhtest::BootWorld::Setup()
                  .url(server.url("/config.json"))
                  .trust(server.caFile())
                  .before([&](bh::World&) {
                      ASSERT_TRUE(InHouseAdsController::Instance);
                      InHouseAdsController::Instance->Live_URL = server.url("/catalogue.json");
                  }));
    ASSERT_TRUE(boot.runUntilSettledAndInGame());
    InHouseAdsController* controller = InHouseAdsController::Instance.get();
    ASSERT_NE(controller, nullptr);
    auto cards = boot.world->findObjectsOfType<UI_InHouseAd>(true);
    ASSERT_EQ(cards.size(), 1u);
    UI_InHouseAd* card = cards.front();
    ASSERT_TRUE(boot.runUntil([&] { return controller->downloads() > 0; }));
    // The clock is read as soon as the download count leaves zero and before the wait for the
    // card, so picture loading adds nothing to it. The bound of 4.0 leaves a second of slack under
    // the nominal 5.
    EXPECT_GE(boot.world->time().time, 4.0);  // the sequence's waits: about 5 s after consent
    ASSERT_TRUE(boot.runUntil([&] { return card->visible(); }));
    EXPECT_EQ(controller->catalogueState(), "downloaded");
    EXPECT_EQ(card->gameName->text, "Pizza Shop");
    EXPECT_EQ(card->buttonNameText->text, "PLAY");
    // The assertion guards the dereference below. A width of 32 matches the PNG made above, so the
    // texture is the served picture.
    ASSERT_TRUE(card->imageDownloader->image->texture);
    EXPECT_EQ(card->imageDownloader->image->texture->width, 32);
    EXPECT_EQ(server.requestCount("/catalogue.json"), 1u);
    bh::Log::setLevel(bh::LogLevel::Error);
}

}  // namespace
