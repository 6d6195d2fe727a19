// The remote configuration fetch against a local HTTPS server, through the real boot scene:
// which document goes live, what the local copy holds afterwards, that the publisher start-up
// runs exactly once, and that the game scene opens on time whatever the network does.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/publisher/BootWorld.h"
#include "tests/publisher/ConfigDocuments.h"
#include "tests/support/TestHttpsServer.h"

namespace {

namespace fs = std::filesystem;
using bhtest::BootWorld;

// The boot bar's first half (MaxFillLimit 1, LoadingFinishTime 3): the game scene opens after
// about 1.5 simulated seconds, and never later, network or not.
constexpr double kGameSceneBy = 1.6;
// Two attempts of 5 seconds at most, and some slack for a loaded machine.
constexpr double kSettledWithin = 10 + 2.5;

// Each test gets its own instance, and with it a server that has no paths and no counted requests
// yet. The log is off while a test runs and goes back to errors only afterwards.
class RemoteConfiguration : public ::testing::Test {
  protected:
    void SetUp() override { bh::Log::setLevel(bh::LogLevel::Off); }
    void TearDown() override { bh::Log::setLevel(bh::LogLevel::Error); }

    // This document and the previous one are built with different tags and numbers, so a
    // comparison tells which of the two went live.
    AdsNetworkData good = bhtest::serverDocument("A", 45);
    // The local copy from before; its IsTestAds, saved on, is forced off on a fallback.
    AdsNetworkData previous = [] {
        AdsNetworkData d = bhtest::serverDocument("B", 60);
        d.IsTestAds = true;
        return d;
    }();
    bhtest::TestHttpsServer server;
};

TEST_F(RemoteConfiguration, EachKindOfAnswerSettlesOnceOnTheRightDocument) {
    // This server's own CA file is the one trusted in its case, so the chain is accepted and the
    // host name alone is left to refuse the connection. It serves the good document, so a client
    // that skipped the name check would go live with it and fail the case.
    bhtest::TestHttpsServer wrongHost(bhtest::TestHttpsServer::forHost("wrong.test"));
    wrongHost.answer("/config.json", bhtest::reply(200, good.toJson()));
    server.answer("/good", bhtest::reply(200, good.toJson()));
    // The delay of 6 seconds is longer than the 5 that one attempt may take, so both attempts run
    // out.
    server.answer("/slow", bhtest::reply(200, good.toJson()).delayed(6));
    // The error carries a perfectly good body: the status has to refuse it, not the parser.
    server.answer("/error", bhtest::reply(500, good.toJson()));
    server.answer("/reset", bhtest::dropConnection());
    // The 10,485,760 spaces come before the document, and JSON allows leading white space, so
    // nothing but the size can refuse this body.
    server.answer("/huge", bhtest::reply(200, std::string(10 << 20, ' ') + good.toJson()));
    server.answer("/invalid", bhtest::reply(200, "{\"IsTestAds\": tru"));
    server.answer("/empty-object", bhtest::reply(200, "{}"));
    server.answer("/null", bhtest::reply(200, "null"));
    server.answer("/portal", bhtest::reply(200, bhtest::kCaptivePortalPage, "text/html"));
    // The target is the path of the good document on the same port, with the scheme alone changed.
    // Following it must not count as a way to the document.
    server.answer("/to-http", bhtest::redirectTo(
                                  "http://127.0.0.1:" + std::to_string(server.port()) + "/good"));

    struct Case {
        const char* name;
        std::string url;
        // The CA file the client trusts. The request count below also uses it to tell the TLS
        // refusal from the other cases.
        std::string trust;
        bool accepted;
        // A failed transfer, a bad status, a redirect or an oversized body is tried a second time.
        // A complete answer with status 200 whose content is unusable is not, since its row
        // expects one attempt.
        size_t attempts;
    };
    const std::string ca = server.caFile();
    const Case cases[] = {
        {"a good document", server.url("/good"), ca, true, 1},
        {"a slow server, past the time-out", server.url("/slow"), ca, false, 2},
        {"status 500", server.url("/error"), ca, false, 2},
        {"a reset connection", server.url("/reset"), ca, false, 2},
        {"a 10 MB body", server.url("/huge"), ca, false, 2},
        {"invalid JSON", server.url("/invalid"), ca, false, 1},
        {"an empty object", server.url("/empty-object"), ca, false, 1},
        {"null", server.url("/null"), ca, false, 1},
        {"a captive portal's page", server.url("/portal"), ca, false, 1},
        {"a redirect to http", server.url("/to-http"), ca, false, 2},
        {"a certificate for another host", wrongHost.url("/config.json"), wrongHost.caFile(), false,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bhtest::TempFolder data;
        data.write(QL_JSON_Controller::localFileName(), previous.toJson());
        const std::string before = data.read(QL_JSON_Controller::localFileName());
        // Both servers live through the whole table and their request lists keep growing, so each
        // case counts from this mark.
        const size_t served = server.requests().size() + wrongHost.requests().size();

        BootWorld boot(data);
        boot.open(bhtest::BootWorld::Setup().url(c.url).trust(c.trust));
        ASSERT_TRUE(boot.runUntilSettledAndInGame());
        boot.runFor(1.0);  // nothing more happens afterwards

        EXPECT_EQ(boot.initStarts(), 1);
        EXPECT_EQ(boot.gameLoads, 1);
        // The game scene does not wait for the fetch: in the slow case settling takes about two
        // times 5 seconds, yet the scene must still have loaded by 1.6.
        EXPECT_LE(boot.gameLoadTime, kGameSceneBy);
        EXPECT_LE(boot.secondsToSettle, kSettledWithin);
        EXPECT_EQ(boot.controller()->attempts(), static_cast<int>(c.attempts));
        // Every attempt reached the server, except those a TLS handshake refused.
        EXPECT_EQ(server.requests().size() + wrongHost.requests().size() - served,
                  c.trust == ca ? c.attempts : 0u);
        if (c.accepted) {
            EXPECT_EQ(bhtest::shown(boot.live()), bhtest::shown(good));
            EXPECT_EQ(boot.controller()->liveOrigin(), "server");
            EXPECT_EQ(boot.controller()->apiSource, APISource::LiveServer);
            EXPECT_EQ(bhtest::shown(boot.localCopy()), bhtest::shown(good.toJson()));
        } else {
            // The copy was saved with IsTestAds on, so the live document must differ from it in
            // that one field. The file itself keeps the old value, which the comparison with its
            // earlier text checks.
            AdsNetworkData expected = previous;
            expected.IsTestAds = false;  // forced on the fallback of a release build
            EXPECT_EQ(bhtest::shown(boot.live()), bhtest::shown(expected));
            EXPECT_EQ(boot.controller()->liveOrigin(), "local copy");
            EXPECT_EQ(boot.controller()->apiSource, APISource::LocalMemory);
            EXPECT_EQ(bhtest::shown(boot.localCopy()), bhtest::shown(before))
                << "a rejected body never reaches the copy";
        }
        EXPECT_EQ(QL_JSON_Controller::IsDataFromServer, c.accepted);
        auto perms = fs::status(data.path() / QL_JSON_Controller::localFileName()).permissions();
        // The mode is checked after an accepted document only, because that is when the copy has
        // been written anew; otherwise the file is still the one the test made.
        if (c.accepted) {
            EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
        }
        // Neither a finished save nor a rejected body may leave a temporary file beside the copy.
        EXPECT_TRUE(data.filesStartingWith(QL_JSON_Controller::localFileName() + ".tmp").empty());
    }
}

// Each row prepares the data folder, starts once, and then checks the live document, where it came
// from, and the state the folder is left in for the next start.
TEST_F(RemoteConfiguration, FirstSecondAndCorruptStartsEachEndInTheGameWithTheRightDocument) {
    server.answer("/good", bhtest::reply(200, good.toJson()));
    server.answer("/down", bhtest::reply(503, "busy"));
    AdsNetworkData builtIn;
    {
        // What the shipped boot scene starts from: its built-in configuration asset.
        bhtest::TempFolder data;
        BootWorld boot(data);
        boot.open(bhtest::BootWorld::Setup().url(server.url("/down")).trust(server.caFile()));
        // Taken right after opening, with an empty folder and a server that answers 503, so
        // neither a download nor a copy can have replaced the asset. It is copied into a variable
        // outside the block because this world ends with the block, before the table opens its
        // own.
        builtIn = AssignAdIds::Instance()->adsNetwork();
    }
    EXPECT_TRUE(builtIn.GASeting.GA_SecretKey_Android.empty()) << "no key is built in";

    struct Start {
        const char* name;
        const char* path;
        // Puts the data folder into the state that the start should find.
        std::function<void(bhtest::TempFolder&)> before;
        std::string origin;
        // A function, so the text is made when the row is checked. The rows capture the fixture's
        // documents and the built-in one by reference, and those outlive the loop.
        std::function<std::string()> liveDocument;
        // Whether a file with the .corrupt suffix must exist afterwards, which means the unusable
        // copy was renamed and not simply overwritten.
        bool keptAside;
    };
    auto builtInLive = [&] { return builtIn.toJson(); };
    // Writes any text as the local copy, usable or not: the offline second start passes a whole
    // document through it. The returned function holds the text by value, since the parameter is
    // gone by the time the row runs.
    auto corrupt = [](const std::string& text) {
        return
            [text](bhtest::TempFolder& d) { d.write(QL_JSON_Controller::localFileName(), text); };
    };
    const Start starts[] = {
        {"a first start, online", "/good", [](auto&) {}, "server", [&] { return good.toJson(); },
         false},
        {"a first start, offline", "/down", [](auto&) {}, "built-in", builtInLive, false},
        {"a second start, offline", "/down", corrupt(previous.toJson()), "local copy",
         [&] {
             AdsNetworkData d = previous;
             d.IsTestAds = false;
             return d.toJson();
         },
         false},
        {"an empty copy", "/down", corrupt(""), "built-in", builtInLive, true},
        {"a copy of {}", "/down", corrupt("{}"), "built-in", builtInLive, true},
        {"a torn copy", "/down", corrupt(good.toJson().substr(0, 40)), "built-in", builtInLive,
         true},
        // Whole and valid JSON, but larger than any copy the game writes: not read into memory.
        {"a copy of 2 MB", "/down", corrupt(good.toJson() + std::string(2 << 20, ' ')), "built-in",
         builtInLive, true},
        {"a copy that cannot be read", "/down",
         [](bhtest::TempFolder& d) {
             // A folder under the name of the copy exists but cannot be read as a file. It has to
             // be moved aside before a new copy can take the name, and the checks below expect
             // both.
             fs::create_directory(d.path() / QL_JSON_Controller::localFileName());
         },
         "built-in", builtInLive, true},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.name);
        bhtest::TempFolder data;
        s.before(data);
        BootWorld boot(data);
        boot.open(bhtest::BootWorld::Setup().url(server.url(s.path)).trust(server.caFile()));
        ASSERT_TRUE(boot.runUntilSettledAndInGame());
        boot.runFor(0.5);
        ASSERT_NE(boot.world->findScene("Level_01"), nullptr) << "the game goes on to its level";
        EXPECT_EQ(boot.initStarts(), 1);
        EXPECT_EQ(boot.gameLoads, 1);
        EXPECT_EQ(boot.controller()->liveOrigin(), s.origin);
        EXPECT_EQ(bhtest::shown(boot.live().toJson()), bhtest::shown(s.liveDocument()));
        // The copy afterwards holds the live document, except after an offline second start,
        // which reads it and leaves it as it was.
        AdsNetworkData copy;
        // Fatal on failure, because the next check compares the document that is parsed here.
        ASSERT_TRUE(AdsNetworkData::fromJson(boot.localCopy(), copy)) << "a usable copy";
        // On the offline second start the two differ: the live document has IsTestAds off, while
        // the file still has it on as saved. In the other rows the file must equal what is live.
        EXPECT_EQ(bhtest::shown(copy.toJson()),
                  bhtest::shown(s.origin == "local copy" ? previous.toJson() : s.liveDocument()));
        // Readable by its owner only, also a copy that was not (the test wrote it so).
        auto perms = fs::status(data.path() / QL_JSON_Controller::localFileName()).permissions();
        EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
        // The search goes by prefix, so whatever follows .corrupt in the name does not matter. A
        // usable or absent copy must leave no such file.
        EXPECT_EQ(!data.filesStartingWith(QL_JSON_Controller::localFileName() + ".corrupt").empty(),
                  s.keptAside);
    }
}

// Saving the copy comes second to going live: the downloaded document is used for this run even
// when it cannot be kept for the next one.
TEST_F(RemoteConfiguration, AFailedSaveIsLoggedAndTheStartUpGoesOn) {
    server.answer("/good", bhtest::reply(200, good.toJson()));
    bhtest::TempFolder data;
    // A folder where the copy should go: the new copy cannot replace it.
    fs::create_directory(data.path() / QL_JSON_Controller::localFileName());
    // Created before the world, so that it hears the lines of the whole start.
    bhtest::AllLogLines log;
    BootWorld boot(data);
    boot.open(bhtest::BootWorld::Setup().url(server.url("/good")).trust(server.caFile()));
    ASSERT_TRUE(boot.runUntilSettledAndInGame());
    EXPECT_EQ(boot.initStarts(), 1);
    EXPECT_EQ(bhtest::shown(boot.live()), bhtest::shown(good));
    EXPECT_TRUE(log.contains("cannot save the local copy"));
    // The temporary file that could not take the place of the folder must be removed again.
    EXPECT_TRUE(data.filesStartingWith(QL_JSON_Controller::localFileName() + ".tmp").empty());
}

// All rows store the switch as 1 and set a test address, so the kind of build alone decides
// whether they count.
TEST_F(RemoteConfiguration, TheTestEndpointIsForDeveloperBuildsOnly) {
    server.answer("/live", bhtest::reply(200, good.toJson()));
    server.answer("/test", bhtest::reply(200, previous.toJson()));
    server.answer("/test-down", bhtest::reply(500, ""));
    struct Case {
        const char* name;
        bool developer;
        const char* testPath;
        // The path whose request count must grow. For the release row it differs from the test
        // path, which shows that the stored switch was passed over.
        const char* askedPath;
        APISource source;
        bool forcedTestAds;
    };
    const Case cases[] = {
        {"release: the live endpoint", false, "/test", "/live", APISource::LiveServer, false},
        {"developer: the test endpoint", true, "/test", "/test", APISource::LocalServer, false},
        {"developer, test endpoint down", true, "/test-down", "/test-down", APISource::LocalMemory,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bhtest::TempFolder data;
        BootWorld boot(data);
        const std::string testUrl = server.url(c.testPath);
        // Counts are kept for the server's whole life, so the case compares with the number before
        // its own start.
        const size_t asked = server.requestCount(c.askedPath);
        boot.open(bhtest::BootWorld::Setup()
                      .url(server.url("/live"))
                      .trust(server.caFile())
                      .developer(c.developer)
                      .before([&](bh::World&) {
                          // Both settings go in through the hook, where the controller can already
                          // be reached but the scene has not yet gone on to fetch.
                          bh::PlayerPrefs::SetInt(QL_JSON_Controller::AdsTestFilePref, 1);
                          boot.controller()->LocalServerPath = testUrl;
                      }));
        ASSERT_TRUE(boot.runUntilSettledAndInGame());
        EXPECT_GT(server.requestCount(c.askedPath), asked);
        // The folder starts empty, so the row with the endpoint down falls back on the built-in
        // document, and that is reported as LocalMemory too. It does not turn to the live endpoint
        // for help.
        EXPECT_EQ(boot.controller()->apiSource, c.source);
        EXPECT_EQ(boot.controller()->isTesting, c.developer);
        // The fallback forces the flag by kind of build: on here, for a developer, and off in the
        // release cases of the tests above.
        if (c.forcedTestAds) {
            EXPECT_TRUE(boot.live().IsTestAds);
        }
        EXPECT_EQ(bh::PlayerPrefs::GetInt(QL_JSON_Controller::AdsTestFilePref), 1)
            << "a release build keeps the switch as it was";
    }
}

// Three starts cover the ways a key could slip out: an accepted document, one with a bad field
// that gets reported, and a rejected page that falls back on the stored copy.
TEST_F(RemoteConfiguration, NoLogLineOrFileButTheLocalCopyEverShowsAKeyOrAnId) {
    AdsNetworkData bad = bhtest::serverDocument("BAD", 99);
    bad.appLovinSettings.executionOrder = 5000;  // out of range: a field that takes its default
    std::string badText = bad.toJson();
    server.answer("/good", bhtest::reply(200, good.toJson()));
    server.answer("/bad-field", bhtest::reply(200, badText));
    server.answer("/portal", bhtest::reply(200, bhtest::kCaptivePortalPage, "text/html"));
    std::vector<std::string> secrets = bhtest::secretsOf(good);
    for (auto& s : bhtest::secretsOf(bad)) secrets.push_back(s);
    // The previous copy's keys are searched for as well, because the fallback reads that copy.
    for (auto& s : bhtest::secretsOf(previous)) secrets.push_back(s);

    // Outside the loop, so that it gathers the lines of all three starts for the one search at the
    // end.
    bhtest::AllLogLines log;
    for (const char* path : {"/good", "/bad-field", "/portal"}) {
        SCOPED_TRACE(path);
        bhtest::TempFolder data;
        data.write(QL_JSON_Controller::localFileName(), previous.toJson());
        BootWorld boot(data);
        boot.open(bhtest::BootWorld::Setup().url(server.url(path)).trust(server.caFile()));
        ASSERT_TRUE(boot.runUntilSettledAndInGame());
        boot.runFor(1.0);
        bh::PlayerPrefs::Save();  // memory-only here; the prefs file test is the driver's
        for (auto& e : fs::directory_iterator(data.path())) {
            // The copy holds the keys by design. The name is compared whole, so a leftover .tmp or
            // .corrupt file beside it would still be searched.
            if (e.path().filename() == QL_JSON_Controller::localFileName()) continue;
            std::string text = data.read(e.path().filename().string());
            for (const std::string& s : secrets)
                EXPECT_EQ(text.find(s), std::string::npos) << e.path() << " holds a key";
        }
    }
    // These two checks show that the lines most likely to carry a key were really captured; with
    // an empty log the search below would pass without proving anything.
    EXPECT_TRUE(log.contains("[QL] API request - Received: "));
    // The report names the field and the kind of trouble, and the search below makes sure that no
    // key or id comes with it.
    EXPECT_TRUE(log.contains("appLovinSettings.executionOrder: out of range"));
    for (const std::string& line : log.lines)
        for (const std::string& s : secrets)
            ASSERT_EQ(line.find(s), std::string::npos) << "a log line shows a key or id";
}

}  // namespace
