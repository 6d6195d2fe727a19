// The promotion card against a local HTTPS server: what is cached and under which name, what is
// shown, what is reported and what is opened, for good media and hostile ones; and the card's
// cycle (video time-out, late answers, disabling, a pass with nothing to show).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "publisher/inhouse/InHouseReport.h"
#include "publisher/inhouse/MediaCache.h"
#include "tests/publisher/inhouse/PromoWorld.h"
#include "tests/support/TestMedia.h"

namespace {

using bhtest::catalogue;
using bhtest::entry;
using bhtest::PromoWorld;
using bhtest::storeLink;

// Each pair of these colours differs by at least 160 in some channel. With the tolerance of 40
// used by near(), no pixel can match two of them.
constexpr bhtest::Rgb kRed{220, 30, 30}, kGreen{30, 200, 60}, kBlue{30, 40, 220};

// Compares only the middle pixel, with 40 levels of slack per channel because JPEG and video
// coding change colours slightly. A null or empty texture counts as no match, so callers need no
// check of their own.
bool near(const bh::Texture2D* t, bhtest::Rgb c) {
    if (!t || t->empty()) return false;
    // Index of the middle pixel's first byte, at four bytes per pixel: for a 32x32 texture it is
    // (16 * 32 + 16) * 4 = 2112. Alpha, the fourth byte, is not compared.
    const size_t mid = (static_cast<size_t>(t->height / 2) * static_cast<size_t>(t->width) +
                        static_cast<size_t>(t->width / 2)) *
                       4;
    auto d = [](int a, int b) { return std::abs(a - b) <= 40; };
    return d(t->rgba[mid], c.r) && d(t->rgba[mid + 1], c.g) && d(t->rgba[mid + 2], c.b);
}

// The fixture owns the server and a data folder, while each test makes its own PromoWorld. Those
// worlds are locals of the test body, so they are gone before the server, the folder and the
// context are destroyed.
class Card : public ::testing::Test {
  protected:
    bh::Context context;
    // The clip is generated first and the test stops if that fails, because the video cases would
    // otherwise be served an empty body and fail for the wrong reason.
    void SetUp() override {
        std::string error;
        clip = bhtest::makeVideo(64, 64, 10, 2.0, {kBlue}, &error);
        ASSERT_FALSE(clip.empty()) << error;
        server.answer("/media/a.png",
                      bhtest::reply(200, bhtest::makePng(32, 32, kRed), "image/png"));
        server.answer("/media/b.jpg",
                      bhtest::reply(200, bhtest::makeJpeg(32, 32, kGreen), "image/jpeg"));
        server.answer("/media/pic", bhtest::reply(200, bhtest::makePng(16, 16, kRed), "image/png"));
        server.answer("/AreaStatusFile_Unlock_0.json",
                      bhtest::reply(200, bhtest::makePng(16, 16, kGreen), "image/png"));
        server.answer("/media/", bhtest::reply(200, bhtest::makePng(16, 16, kRed), "image/png"));
        // A correct PNG signature followed by filler: it passes a look at the first bytes and
        // fails only when decoded. That is why the case table expects all three tries to be spent
        // on it and nothing to be cached.
        server.answer("/media/broken.png",
                      bhtest::reply(200, std::string("\x89PNG\r\n\x1a\n") + std::string(500, 'z'),
                                    "image/png"));
        // Two different failures, a status 500 and a dropped connection, come before the good
        // picture, so only a downloader that survives both and makes a third try can show it.
        server.answerInTurn("/media/flaky.png",
                            {bhtest::reply(500), bhtest::dropConnection(),
                             bhtest::reply(200, bhtest::makePng(8, 8, kGreen), "image/png")});
        server.answer("/media/clip.mp4", bhtest::reply(200, clip, "video/mp4"));
        // The body is 30 * 1,048,576 = 31,457,280 bytes. The case table expects a single request
        // for it, so a refusal of this video is not followed by another try.
        server.answer("/media/huge.mp4",
                      bhtest::reply(200, std::string(30u << 20, 'v'), "video/mp4"));
        // An MP4 file's first box, then nothing a player can read.
        server.answer("/media/notavideo.mp4", bhtest::reply(200,
                                                            std::string("\0\0\0\x18"
                                                                        "ftypisom",
                                                                        12) +
                                                                std::string(4000, 'n'),
                                                            "video/mp4"));
    }
    std::string url(const std::string& path) const { return server.url(path); }
    // Answers under the same path each time, so a loop can replace the catalogue between cases.
    // The world must be opened after this call to see the new entries.
    void serveCatalogue(const std::vector<std::string>& entries, int refresh = 5) {
        server.answer("/catalogue.json", bhtest::reply(200, catalogue(entries, refresh)));
    }

    bhtest::TestHttpsServer server;
    bhtest::TempFolder data;
    std::string clip;
};

// Every case gets a fresh folder and world, so nothing cached by an earlier case can satisfy it.
// The server is shared by all of them, which is why request counts are taken as differences.
TEST_F(Card, EachKindOfMediaIsCachedUnderItsHashAndShownOrNot) {
    struct Case {
        const char* name;
        std::string path;
        int priority;        // 0 picture, 1 video
        bool shown;          // the card became visible with this media
        std::string cached;  // the cache file's extension; "" for nothing cached
        // Counts every try, so a picture that needs retries shows more than one.
        size_t requests;     // requests for the media path
        bhtest::Rgb colour;  // of a shown picture
        std::string served;  // the path the server sees, when it differs
    };
    // In the second case the dots resolve to /media/a.png on the way to the server, but the
    // expected cache name is still computed from the address as the catalogue wrote it. The query
    // and progress-file cases aim their names at a file planted in the data folder, which must
    // survive them.
    const Case cases[] = {
        {"a PNG", "/media/a.png", 0, true, "png", 1, kRed, ""},
        {"dots in the path", "/media/x/../../media/a.png", 0, true, "png", 1, kRed, "/media/a.png"},
        {"a JPEG", "/media/b.jpg", 0, true, "jpg", 1, kGreen, ""},
        {"a name in the query string", "/media/pic?name=../../AreaStatusFile_Unlock_0.json", 0,
         true, "png", 1, kRed, ""},
        {"a progress file's name", "/AreaStatusFile_Unlock_0.json", 0, true, "png", 1, kGreen, ""},
        {"an empty name", "/media/", 0, true, "png", 1, kRed, ""},
        {"a picture that does not decode", "/media/broken.png", 0, false, "", 3, {}, ""},
        {"two failures, then a picture", "/media/flaky.png", 0, true, "png", 3, kGreen, ""},
        {"a short video", "/media/clip.mp4", 1, true, "mp4", 1, {}, ""},
        {"a 30 MB video", "/media/huge.mp4", 1, false, "", 1, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bhtest::TempFolder dataFolder;
        // Stands in for a player's saved progress, under the very name that two of the addresses
        // carry. It is read back after the download to show that a name taken from an address
        // never reaches the disk.
        dataFolder.write("AreaStatusFile_Unlock_0.json", "[\"progress\"]");
        const std::string media = url(c.path);
        // Requests are counted by path without the query: "/media/pic?name=..." becomes
        // "/media/pic". Where there is no question mark, find() returns npos and substr() keeps
        // the whole path.
        const std::string serverPath =
            c.served.empty() ? c.path.substr(0, c.path.find('?')) : c.served;
        // The first two cases both end at /media/a.png, so an absolute count would be wrong for
        // the second.
        const size_t before = server.requestCount(serverPath);
        serveCatalogue(
            {entry("com.quillory.other", c.priority, media, storeLink("com.quillory.other"))});
        PromoWorld w(dataFolder, server);
        w.open(url("/catalogue.json"));
        ASSERT_TRUE(w.runUntil([&] { return w.catalogueSettled(); }));
        EXPECT_EQ(w.controller->catalogueState(), "downloaded");
        // Within the first card's time: 0.5 s of selection and three tries 1 s and 2 s apart.
        const bool shown = w.runUntil([&] { return w.card->visible(); }, 4.5);
        EXPECT_EQ(shown, c.shown);
        // A visible card does not yet mean a running video, so playback gets a wait of its own
        // before the report is checked.
        if (c.priority == 1 && c.shown) {
            EXPECT_TRUE(w.runUntil([&] { return w.video->state() == "playing"; }, 3));
        }
        w.runFor(0.6);  // past the display timer's first 0.3 s, which reports a playing video
        EXPECT_EQ(server.requestCount(serverPath) - before, c.requests);
        const auto names = w.cachedNames();
        if (c.cached.empty()) {
            EXPECT_TRUE(names.empty());
        } else {
            const MediaKind kind = c.priority == 1 ? MediaKind::Video : MediaKind::Image;
            // The whole list is compared, so a leftover temporary file or a second copy would fail
            // as well as a wrong name.
            EXPECT_EQ(names,
                      (std::vector<std::string>{MediaCache::fileNameFor(media, kind, c.cached)}));
        }
        EXPECT_EQ(dataFolder.read("AreaStatusFile_Unlock_0.json"), "[\"progress\"]");
        const std::string file = InHouseReport::fileNameOf(media);
        const std::string seen = std::string("InHouseAds:") +
                                 (c.priority == 1 ? "video" : "image") +
                                 ":com.quillory.other:" + InHouseReport::part(file);
        // Exactly one report is expected for shown media and none for the rest. A PNG, for
        // instance, gives "InHouseAds:image:com.quillory.other:a.png".
        EXPECT_EQ(std::count(w.reports.begin(), w.reports.end(), seen), c.shown ? 1 : 0);
        if (c.priority == 0 && c.shown) {
            EXPECT_TRUE(near(w.shownPicture(), c.colour));
        }
        if (c.priority == 1 && c.shown) {
            // The length and the rate are those the clip was made with in SetUp: 2.0 seconds at 10
            // frames a second.
            EXPECT_NEAR(w.player->length(), 2.0, 0.2);
            EXPECT_NEAR(w.player->frameRate(), 10.0, 0.01);
            EXPECT_EQ(w.player->framesDecoded(), 0);  // nothing is drawn headless, nothing decoded
            EXPECT_TRUE(w.player->updateTexture());   // a front end's draw decodes the frame
            EXPECT_TRUE(near(w.video->renderTexture.get(), kBlue));
            // Compares pointers, not pixels: the card's image must show the very texture the
            // player draws into, or later frames would not appear on it.
            EXPECT_EQ(w.videoImage->texture, w.video->renderTexture);
        }
    }
}

// Each link is pressed twice, once through the button and once by a direct call. A refused link
// must still be reported as clicked both times, while nothing is opened.
TEST_F(Card, TheButtonOpensOnlyStoreLinksAndReportsTheClick) {
    struct Case {
        std::string link;
        bool opens;
    };
    // The refused links cover other schemes, a host that merely begins with the store's host name,
    // and the right host over plain http. A check by prefix or by substring would let some of them
    // through.
    const Case cases[] = {
        {storeLink("com.quillory.pizza"), true},
        {"https://apps.apple.com/us/app/pizza/id123456", true},
        {"intent://details?id=com.x.y#Intent;scheme=market;end", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(document.cookie)", false},
        {"market://details?id=com.quillory.pizza", false},
        {"https://play.google.com.phish.example/store/apps/details?id=com.q.p", false},
        {"http://play.google.com/store/apps/details?id=com.quillory.pizza", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        bhtest::TempFolder dataFolder;
        serveCatalogue({entry("com.quillory.pizza", 0, url("/media/a.png"), c.link)});
        PromoWorld w(dataFolder, server);
        w.open(url("/catalogue.json"));
        // The count of exactly two clicks below also covers this early press: had it been
        // reported, there would be three.
        w.card->GetItPressed();  // before any card: nothing
        ASSERT_TRUE(w.runUntil([&] { return w.card->visible(); }, 8));
        EXPECT_TRUE(w.button->press());
        w.card->GetItPressed();
        w.runFor(0.1);
        const std::vector<std::string> expected =
            c.opens ? std::vector<std::string>{c.link, c.link} : std::vector<std::string>{};
        EXPECT_EQ(w.opened, expected);
        EXPECT_EQ(std::count(w.reports.begin(), w.reports.end(),
                             "InHouseAds:clicked:com.quillory.pizza:a.png"),
                  2);
        // A refused link is logged once, however often it is pressed.
        const auto refusals = std::count_if(w.warnings.begin(), w.warnings.end(), [](auto& l) {
            return l.find("is not a store link") != std::string::npos;
        });
        EXPECT_EQ(refusals, c.opens ? 0 : 1);
    }
}

// The three blocks share the fixture's data folder. Each world is destroyed at the end of its
// block, so the next one starts with nothing but what is on disk.
TEST_F(Card, TheSecondUseReadsTheCacheEvenAfterARestartAndACorruptFileIsFetchedAgain) {
    serveCatalogue({entry("com.q.a", 0, url("/media/a.png"), storeLink("com.q.a"))});
    {
        PromoWorld w(data, server);
        w.open(url("/catalogue.json"));
        ASSERT_TRUE(w.runUntil([&] { return w.card->visible(); }, 8));
        EXPECT_EQ(w.picture->source(), "download");
        // Held weakly, so the test itself does not keep the texture alive. Once the second card is
        // up, expired() proves that no owner is left.
        std::weak_ptr<bh::Texture2D> first = w.pictureImage->texture;
        // The next card (the same picture) comes from the cache; the old texture is let go.
        ASSERT_TRUE(w.runUntil([&] { return w.card->selections() >= 2 && w.card->visible(); }, 10));
        EXPECT_EQ(w.picture->source(), "cache");
        EXPECT_TRUE(first.expired());
    }
    // Two cards were shown for one request, so the second made no network call at all.
    EXPECT_EQ(server.requestCount("/media/a.png"), 1u);
    {
        PromoWorld w(data, server);  // a restart
        w.open(url("/catalogue.json"));
        ASSERT_TRUE(w.runUntil([&] { return w.card->visible(); }, 8));
        EXPECT_EQ(w.picture->source(), "cache");
    }
    EXPECT_EQ(server.requestCount("/media/a.png"), 1u);
    // A cached file that does not decode is deleted and downloaded again.
    const std::string name = MediaCache::fileNameFor(url("/media/a.png"), MediaKind::Image, "png");
    // Overwrites the file under the exact name the cache looks up. Any other name would simply be
    // a miss, and the refusal counted below would never happen.
    data.write(std::string(MediaCache::kFolderName) + "/" + name, "not a picture");
    {
        PromoWorld w(data, server);
        w.open(url("/catalogue.json"));
        ASSERT_TRUE(w.runUntil([&] { return w.card->visible(); }, 8));
        EXPECT_EQ(w.picture->source(), "download");
        EXPECT_EQ(w.picture->cacheRefusals(), 1);
        EXPECT_TRUE(near(w.shownPicture(), kRed));
    }
    // One download from the first block and one to replace the corrupt file; the restart in
    // between added none.
    EXPECT_EQ(server.requestCount("/media/a.png"), 2u);
}

// The unplayable video comes first in the catalogue and a good picture second, so the picture can
// appear only if the card gives up on the video and makes another selection.
TEST_F(Card, AVideoThatNeverPlaysTimesOutAndTheCardMovesOn) {
    serveCatalogue({entry("com.q.v", 1, url("/media/notavideo.mp4"), storeLink("com.q.v")),
                    entry("com.q.a", 0, url("/media/a.png"), storeLink("com.q.a"))});
    PromoWorld w(data, server);
    w.open(url("/catalogue.json"));
    ASSERT_TRUE(w.runUntil([&] { return w.video->state() == "failed"; }, 8));
    EXPECT_TRUE(w.cachedNames().empty());  // a file that does not play is not kept
    // The player's failure does not end the card at once. The card waits for its own time-out,
    // which the next check places no earlier than 10 seconds on the unscaled clock.
    ASSERT_TRUE(w.runUntil([&] { return w.card->videoTimeouts() == 1; }, 12));
    EXPECT_GE(w.world->time().unscaledTime, 10.0);
    ASSERT_TRUE(w.runUntil([&] { return w.card->visible() && w.picture->state() == "shown"; }, 3));
    // A video is reported only when it plays, so this one must leave no trace in the reports,
    // however long its card was up.
    for (const std::string& r : w.reports)
        EXPECT_EQ(r.find("InHouseAds:video"), std::string::npos) << r;
}

// The slow answer takes a full second, long enough for its card to be switched off and the next
// one to be selected while the request is outstanding.
TEST_F(Card, ALateAnswerForAnEarlierCardIsDropped) {
    server.answer("/media/slow.png",
                  bhtest::reply(200, bhtest::makePng(8, 8, kGreen), "image/png").delayed(1.0));
    serveCatalogue({entry("com.q.slow", 0, url("/media/slow.png"), storeLink("com.q.slow")),
                    entry("com.q.a", 0, url("/media/a.png"), storeLink("com.q.a"))});
    PromoWorld w(data, server);
    w.open(url("/catalogue.json"));
    // Waiting for "loading" makes sure the first entry has been taken. Switching the card off
    // earlier would leave no old request whose answer could arrive late.
    ASSERT_TRUE(w.runUntil([&] { return w.picture->state() == "loading"; }, 3));
    w.setCardActive(false);  // the slow picture's card goes
    w.setCardActive(true);   // and a new selection brings the next entry
    ASSERT_TRUE(w.runUntil([&] { return w.card->visible(); }, 8));
    EXPECT_TRUE(near(w.shownPicture(), kRed));
    // The result is ignored on purpose: this only gives the slow request time to reach the server
    // before the countdown below starts.
    w.runUntil([&] { return server.requestCount("/media/slow.png") > 0; }, 3);
    // Uses the real clock, because the server's delay is real time: 1.3 s outlasts the delay of
    // 1.0 s. The loop also ends at the third selection, when the rotation returns to entry zero
    // and the slow picture could rightly be shown.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1300);
    while (std::chrono::steady_clock::now() < end && w.card->selections() < 3) w.frame();
    EXPECT_TRUE(near(w.shownPicture(), kRed));
    for (const std::string& r : w.reports) EXPECT_EQ(r.find("com.q.slow"), std::string::npos) << r;
}

// The catalogue holds only this game's own entry, so the card keeps finding nothing to show, and
// the number of selections reveals how often it looks.
TEST_F(Card, DisablingStopsTheSelectionAndAPassOverNothingWaits) {
    // Only this game's own entry: nothing to show, a pass every AdRefreshTime (3 s), not every
    // half second.
    serveCatalogue({entry(bhtest::kThisGame, 0, url("/media/a.png"), storeLink(bhtest::kThisGame))},
                   3);
    PromoWorld w(data, server);
    w.open(url("/catalogue.json"));
    ASSERT_TRUE(w.runUntil([&] { return w.catalogueSettled(); }));
    const int start = w.card->selections();
    w.runFor(10);
    EXPECT_FALSE(w.card->visible());
    // Ten seconds at one pass every 3 s gives three or four passes, so 5 leaves a margin. A pass
    // every half second would give about 20.
    EXPECT_LE(w.card->selections() - start, 5);
    EXPECT_EQ(server.requestCount("/media/a.png"), 0u);
    // Disabled during the half-second wait, the card takes no entry.
    w.setCardActive(false);
    // Switching off and on starts a new half-second wait. The 0.2 s that follow end inside it, so
    // the position is noted before an entry could be taken.
    w.setCardActive(true);
    w.runFor(0.2);
    const int position = w.controller->inHouseGamesData.bundleCounter;
    w.setCardActive(false);
    w.runFor(3);
    EXPECT_EQ(w.controller->inHouseGamesData.bundleCounter, position);
    EXPECT_EQ(w.card->state(), "off");
}

// An entry of priority 2 carries both kinds of media, and the choice is made anew for each card. A
// refresh time of 1 keeps sixty cards within the time limit.
TEST_F(Card, RandomEntriesComeOutAsPicturesAndVideosAboutEvenly) {
    std::string error;
    server.answer(
        "/media/one.mp4",
        bhtest::reply(200, bhtest::makeVideo(32, 32, 10, 1.0, {kBlue}, &error), "video/mp4"));
    nlohmann::json e = {{"inHouseAdPriority", 2},
                        {"bundleId", "com.q.r"},
                        {"gameURL", storeLink("com.q.r")},
                        {"iconURLs", {url("/media/a.png")}},
                        {"videoURLs", {url("/media/one.mp4")}}};
    serveCatalogue({e.dump()}, 1);
    PromoWorld w(data, server);
    w.open(url("/catalogue.json"));
    int pictures = 0, videos = 0;
    uint64_t seen = 0;
    w.runUntil(
        [&] {
            // The condition runs many times while one card is up. Remembering the generation
            // counts each card once, and only after it is really shown.
            if (w.card->generation() != seen && w.card->state() == "shown") {
                seen = w.card->generation();
                (w.card->currAdPriority == InHouseAdPriority::Video ? videos : pictures)++;
            }
            return pictures + videos >= 60;
        },
        400, 30);
    EXPECT_EQ(pictures + videos, 60);
    // With even odds, 60 cards give 30 of each kind on average with a standard deviation of about
    // 3.9. Fifteen is nearly four deviations below that, so chance alone hardly ever fails the
    // test.
    EXPECT_GE(pictures, 15);
    EXPECT_GE(videos, 15);
}

// The second argument of open() turns cross-promotion off from the start. Turning it on afterwards
// must change nothing, so the setting counts only as it stood when the card began.
TEST_F(Card, CrossPromotionOffInTheConfigurationNeverSelects) {
    serveCatalogue({entry("com.q.a", 0, url("/media/a.png"), storeLink("com.q.a"))});
    PromoWorld w(data, server);
    w.open(url("/catalogue.json"), false);
    w.runFor(3);
    AssignAdIds::Instance()->adsNetwork().IsInHouseAdsEnabled = true;  // later: no difference
    w.runFor(3);
    EXPECT_FALSE(w.card->visible());
    // Zero selections is stronger than an invisible card: the rotation was not touched either.
    EXPECT_EQ(w.card->selections(), 0);
    EXPECT_EQ(server.requestCount("/media/a.png"), 0u);
}

// Each answer has a single reason to fail. The status 500 and the slow answer carry a well-formed
// catalogue, and the large one is valid JSON behind 307,200 leading spaces, so only its size can
// rule it out.
TEST_F(Card, ABrokenOrOversizedCatalogueKeepsTheOneInUse) {
    struct Case {
        const char* name;
        bhtest::ScriptedAnswer answer;
    };
    const Case cases[] = {
        {"status 500", bhtest::reply(500, catalogue({}))},
        {"a broken document", bhtest::reply(200, "{\"inHouseSingleDatas\": [")},
        {"a 300 KiB body", bhtest::reply(200, std::string(300 * 1024, ' ') + catalogue({}))},
        {"a slow server", bhtest::reply(200, catalogue({})).delayed(12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("/bad.json", c.answer);
        bhtest::TempFolder dataFolder;
        PromoWorld w(dataFolder, server);
        w.open(url("/bad.json"));
        // The last limit is raised to 15 because one answer is held back for 12.
        ASSERT_TRUE(w.runUntil([&] { return w.catalogueSettled(); }, 1e6, 15));
        EXPECT_EQ(w.controller->catalogueState(), "failed");
        EXPECT_TRUE(w.controller->inHouseGamesData.inHouseSingleDatas.empty());
    }
}

}  // namespace

// The decision rests on the first bytes alone, so a sign-in page or an error document sent in
// place of a video is turned away without starting a player.
TEST(VideoDownloader, TakesForAVideoOnlyBytesThatBeginAsAVideoFile) {
    struct Case {
        std::string bytes;
        bool video;
    };
    // Lengths are given explicitly because some of these literals begin with a zero byte; built
    // from the pointer alone, such a string would be empty. The substr() case stops at 7 bytes,
    // one short of the full marker, and must be refused without reading past the end.
    const Case cases[] = {
        {std::string("\0\0\0\x18"
                     "ftypmp42",
                     12),
         true},
        {std::string("\0\0\0\x14"
                     "ftypqt  ",
                     12),
         true},
        {std::string("\x1a\x45\xdf\xa3\x9f\x42\x86\x81", 8), true},
        {"<!DOCTYPE html><html><body>Sign in</body></html>", false},
        {"{\"error\":\"not found\"}", false},
        {std::string("\0\0\0\x18"
                     "ftyp",
                     8)
             .substr(0, 7),
         false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideoDownloader::looksLikeVideo(c.bytes), c.video) << c.bytes;
    std::string error;
    const std::string clip = bhtest::makeVideo(16, 16, 10, 0.2, {{1, 2, 3}}, &error);
    // An empty clip means none could be generated here. The table above has already been checked
    // by then, so only this extra check on a real file is skipped.
    if (!clip.empty()) {
        EXPECT_TRUE(VideoDownloader::looksLikeVideo(clip));
    }
}
