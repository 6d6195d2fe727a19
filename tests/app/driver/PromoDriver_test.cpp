// The driver's `promo` command on a real start of the shipped scenes: the card and catalogue as
// the boot scene holds them, and the card showing a local video (--promo-media) headless, with
// its length and clock known and no frame decoded.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/platform/Log.h"
#include "publisher/inhouse/MediaCache.h"
#include "tests/app/driver/DriverScript.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/TestMedia.h"

TEST(PromoDriver, ReportsTheCatalogueTheCardItsVideoAndTheCache) {
    bhtest::TempFolder data;
    std::string error;
    const std::string clip = bhtest::makeVideo(64, 64, 10, 3.0, {{200, 40, 40}}, &error);
    ASSERT_FALSE(clip.empty()) << error;
    data.write("clip.mp4", clip);
    auto run = [&](bool withMedia) {
        app::Options o;
        o.headless = o.driver = true;
        o.acceptTerms = true;
        o.dataDir = (data.path() / (withMedia ? "a" : "b")).string();
        if (withMedia) o.promoMedia = (data.path() / "clip.mp4").string();
        app::App game(o);
        EXPECT_TRUE(game.init());
        bh::Log::setLevel(bh::LogLevel::Off);
        EXPECT_TRUE(game.startGame());
        std::vector<nlohmann::json> got = bhtest::serveScript(game, "promo\nrun 3\npromo\n");
        bh::Log::setLevel(bh::LogLevel::Error);
        return got;
    };
    // The shipped start: cross-promotion off in the built-in configuration, so nothing selects.
    auto plain = run(false);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_TRUE(plain[0]["ok"]);
    EXPECT_EQ(plain[2]["catalogue"]["state"], "built-in");
    EXPECT_EQ(plain[2]["card"]["state"], "off");
    EXPECT_EQ(plain[2]["card"]["visible"], false);
    EXPECT_EQ(plain[2]["cache"]["files"].size(), 0u);

    auto shown = run(true);
    ASSERT_EQ(shown.size(), 3u);
    const nlohmann::json& p = shown[2];
    EXPECT_EQ(p["card"]["visible"], true) << p.dump();
    EXPECT_EQ(p["card"]["current"]["kind"], "Video");
    EXPECT_EQ(p["card"]["current"]["storeLink"], true);
    EXPECT_EQ(p["media"]["video"]["prepared"], true);
    EXPECT_NEAR(p["media"]["video"]["length"].get<double>(), 3.0, 0.2);
    EXPECT_NEAR(p["media"]["video"]["frameRate"].get<double>(), 10.0, 0.01);
    EXPECT_GT(p["media"]["video"]["time"].get<double>(), 0.5);
    EXPECT_EQ(p["media"]["video"]["framesDecoded"], 0);
    ASSERT_EQ(p["cache"]["files"].size(), 1u);
    EXPECT_EQ(p["cache"]["files"][0]["name"],
              MediaCache::fileNameFor("https://quillory.invalid/inhouse/demo.mp4", MediaKind::Video,
                                      "mp4"));
    EXPECT_EQ(p["cache"]["bytes"], clip.size());
}
