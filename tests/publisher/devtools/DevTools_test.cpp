// The developer tools in the boot scene: the corner code that opens the log console, its stored
// unlock, the console that keeps its lines across a scene load and never shows a key or an id,
// the stall test's input, the tools a release build hides, the ad test buttons and the ad
// debugger button, each down to the mediation stand-in.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "publisher/ads/AdsSignals.h"
#include "publisher/devtools/ANR_Test.h"
#include "publisher/devtools/AdTestBanner.h"
#include "publisher/devtools/AdTestInterstitial.h"
#include "publisher/devtools/AdTestRewarded.h"
#include "publisher/devtools/AdsTestingPanel.h"
#include "publisher/devtools/EnableDebuggerPanel.h"
#include "sdk/console/InGameConsole.h"
#include "sdk/console/LogConsole.h"
#include "sdk/mediation/Mediation.h"
#include "tests/publisher/BootWorld.h"
#include "tests/publisher/ConfigDocuments.h"
#include "tests/support/TestHttpsServer.h"

namespace {

using bhtest::BootWorld;
// An address where no server is expected, for the tests that need the boot scene but not a
// downloaded document.
const std::string kNoServerForTools = "https://127.0.0.1:1/AdsNetworkData.json";

// Starts the boot scene with a chosen console code and kind of build, and enters corner taps
// through the UI system as a player would. The log level is off throughout, which must not keep
// lines out of the console.
class DevTools : public ::testing::Test {
  protected:
    void SetUp() override { bh::Log::setLevel(bh::LogLevel::Off); }
    void TearDown() override { bh::Log::setLevel(bh::LogLevel::Error); }

    /// A start of the game; `kept` are the preferences a earlier run left (the test store is
    /// memory only).
    void open(BootWorld& boot, std::optional<std::string> code, bool developer = false,
              std::vector<std::pair<std::string, std::string>> kept = {}) {
        boot.open(BootWorld::Setup()
                      .url(kNoServerForTools)
                      .developer(developer)
                      .before([code, kept](bh::World& w) {
                          // Set even when there is no value: an absent code and an empty one are
                          // separate cases, and both must keep the console shut.
                          w.system<QL::PublisherOptions>().consoleCode = code;
                          // The kept values all travel as text. The launch switch is stored as an
                          // integer and has to be converted back; anything else goes in as a
                          // string.
                          for (auto& [k, v] : kept)
                              if (k == EnableDebuggerPanel::EnableConsoleAtlaunch)
                                  bh::PlayerPrefs::SetInt(k, std::stoi(v));
                              else
                                  bh::PlayerPrefs::SetString(k, v);
                      }));
        // One frame runs before any tap, so that the scene's objects have had their start.
        boot.frame();
    }
    /// A tap in a corner: 'L'eft/'R'ight, 'T'op/'B'ottom, then one frame.
    void tap(BootWorld& boot, char corner) {
        auto& ui = boot.world->system<bh::UISystem>();
        const bh::Vec2 s = ui.screenSize();
        // The code reads digits, clockwise from the top left: 1 top left, 2 top right, 3 bottom
        // right, 4 bottom left. On a screen of 1000 by 600, '3' taps at (980, 580). Any other
        // character would land at the bottom right too, so callers must deal with their own marks
        // first.
        const float x = (corner == '1' || corner == '4') ? 20 : s.x - 20;
        const float yFromTop = (corner == '1' || corner == '2') ? 20 : s.y - 20;
        // Pressed and released at the same point, which makes it a tap and not a drag.
        ui.pointerDown({x, yFromTop});
        ui.pointerUp({x, yFromTop});
        boot.frame();
    }
    EnableDebuggerPanel* panel(BootWorld& b) {
        return b.world->findFirstObjectOfType<EnableDebuggerPanel>();
    }
    bhtest::TempFolder data;
};

// In "42131324" the first four digits are wrong and the next four open the console, with no pause
// needed in between. In "13.24" the wait of 3.5 seconds drops 1 and 3, which leaves only 2 and 4.
// In "13m24" the middle tap is passed over and the entry still reads 1324.
TEST_F(DevTools, TheCornerCodeOpensTheConsoleOnlyInOrderWithinTheWindow) {
    struct Case {
        const char* name;
        std::optional<std::string> code;
        std::string taps;  // corner digits; '.' waits 3.5 s; 'm' taps the middle
        bool opens;
    } cases[] = {
        {"the right order", "1324", "1324", true},
        {"a wrong order", "1324", "1234", false},
        {"a wrong entry, then the right one", "1324", "42131324", true},
        {"a pause of more than 3 s drops the digits", "1324", "13.24", false},
        {"the middle of the screen enters nothing", "1324", "13m24", true},
        {"an empty code disables the console", "", "", false},
        {"no code set: a release build has the console off", std::nullopt, "13241324", false},
    };
    for (const Case& c : cases) {
        // Each case has its own folder and world, so that an unlock made in one row cannot open
        // the console in the next.
        bhtest::TempFolder fresh;
        BootWorld boot(fresh);
        open(boot, c.code);
        for (char t : c.taps) {
            if (t == '.') {
                boot.runFor(3.5);
            } else if (t == 'm') {
                auto& ui = boot.world->system<bh::UISystem>();
                ui.pointerDown(ui.screenSize() * 0.5f);
                ui.pointerUp(ui.screenSize() * 0.5f);
                boot.frame();
            } else {
                tap(boot, t);
            }
        }
        EXPECT_EQ(sdk::InGameConsole::open() != nullptr, c.opens) << c.name;
        // The unlock flag must agree with the console in both directions, also when a wrong code
        // was entered.
        EXPECT_EQ(panel(boot)->IsUnlocked, c.opens) << c.name;
        if (!c.opens) continue;
        // Closed from its window, the console opens again with the code, and only with it.
        sdk::InGameConsole::open()->setEnabled(false);
        // Four taps that are not the code must leave the closed console shut: the earlier unlock
        // alone does not bring it back on a tap.
        for (char t : std::string("4444")) tap(boot, t);
        EXPECT_EQ(sdk::InGameConsole::open(), nullptr) << c.name;
        // The rows that get this far all have a code, so the optional holds a value.
        for (char t : *c.code) tap(boot, t);
        EXPECT_NE(sdk::InGameConsole::open(), nullptr) << c.name;
    }
}

// The first start makes the unlock, and its stored values are then handed to new starts with the
// same, a changed and an empty code. Only the first of these may open by itself.
TEST_F(DevTools, TheUnlockIsStoredForTheCodeItWasMadeWith) {
    std::vector<std::pair<std::string, std::string>> kept;
    {
        BootWorld boot(data);
        open(boot, "1234");
        for (char t : std::string("1234")) tap(boot, t);
        ASSERT_NE(sdk::InGameConsole::open(), nullptr);
        EXPECT_EQ(bh::PlayerPrefs::GetInt(EnableDebuggerPanel::EnableConsoleAtlaunch), 1);
        // The text of the key is pinned, because an unlock stored under the old name would be lost
        // if it changed.
        EXPECT_EQ(EnableDebuggerPanel::EnableConsoleAtlaunch, "EnableConsoleAtlaunch");
        const std::string hash = bh::PlayerPrefs::GetString(EnableDebuggerPanel::kUnlockCodePref);
        EXPECT_EQ(hash.find("1234"), std::string::npos) << "the code is kept as a hash only";
        // Carried out of the block by hand, since the preferences exist in memory only and do not
        // pass from one start to the next by themselves.
        kept = {{EnableDebuggerPanel::EnableConsoleAtlaunch, "1"},
                {EnableDebuggerPanel::kUnlockCodePref, hash}};
    }
    struct Case {
        std::optional<std::string> code;
        // No taps are made here, so an open console can come from the stored unlock alone. With
        // "4321" the stored hash no longer fits, and the empty code overrules the stored switch.
        bool opensAtStart;
    } cases[] = {{"1234", true}, {"4321", false}, {"", false}};
    for (const Case& c : cases) {
        BootWorld boot(data);
        open(boot, c.code, false, kept);
        EXPECT_EQ(sdk::InGameConsole::open() != nullptr, c.opensAtStart) << c.code.value_or("-");
    }
}

TEST_F(DevTools, TheConsoleKeepsItsLinesAcrossTheSceneSwitchAndNeverShowsAKey) {
    bhtest::TestHttpsServer server;
    AdsNetworkData doc = bhtest::serverDocument("CONSOLE", 35);
    server.answer("/config.json", bhtest::reply(200, doc.toJson()));
    BootWorld boot(data);
    // Opened directly and not through the fixture's helper, because this test needs a real
    // document whose keys could show up in the console.
    boot.open(BootWorld::Setup().url(server.url("/config.json")).trust(server.caFile()));
    auto& console = boot.world->system<sdk::LogConsole>();
    // Logged while the boot scene is up and the log level is off; the console must have it all the
    // same.
    bh::Log::warning("a line from the boot scene");
    ASSERT_TRUE(boot.runUntilSettledAndInGame());
    boot.runFor(2);
    // Fatal, because the search for the line proves nothing about a scene switch unless the boot
    // scene is really gone.
    ASSERT_EQ(boot.world->system<bh::SceneManager>().getSceneByName("Boot"), nullptr)
        << "the game scene replaced the boot scene";
    const std::string all = console.copyText({});
    EXPECT_NE(all.find("a line from the boot scene"), std::string::npos);
    EXPECT_NE(all.find("[debug "), std::string::npos) << "every level, whatever the log level";
    for (const std::string& secret : bhtest::secretsOf(doc))
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;

    // The first member is a set of levels with one bit for each, here the bit for warnings alone.
    // The search text is in capitals while the line is not, so a match shows that case is ignored.
    sdk::LogConsole::Filter warnings{1u << static_cast<unsigned>(bh::LogLevel::Warning),
                                     "BOOT SCENE"};
    auto shown = console.filtered(warnings);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->text, "a line from the boot scene");
}

// Nothing is tapped and no unlock is stored, so the flag on the panel is the only thing that could
// open the console. It counts when the build is a developer's and the code is not empty.
TEST_F(DevTools, OpenAtLaunchIsADeveloperBuildsWithACodeOnly) {
    struct Case {
        bool developer;
        std::optional<std::string> code;
        bool opens;
    } cases[] = {{false, "1234", false}, {true, "1234", true}, {true, "", false}};
    for (const Case& c : cases) {
        bhtest::TempFolder fresh;
        BootWorld boot(fresh);
        boot.open(BootWorld::Setup()
                      .url(kNoServerForTools)
                      .developer(c.developer)
                      .before([&c](bh::World& w) {
                          w.system<QL::PublisherOptions>().consoleCode = c.code;
                          // Set in the hook, ahead of the first frame, so that the panel finds it
                          // when it starts.
                          w.findFirstObjectOfType<EnableDebuggerPanel>()->IsActiveByDefalult = true;
                      }));
        boot.frame();
        EXPECT_EQ(sdk::InGameConsole::open() != nullptr, c.opens)
            << c.developer << " " << c.code.value_or("-");
    }
}

// Spaces around a number are allowed, but the text must otherwise be digits to its end: "1e9" is
// refused and not read as 1. The number of 20 digits does not fit a long long and is refused,
// while 5000000 does fit and is cut down to kMaxCount.
TEST_F(DevTools, TheStallTestParsesItsInputSafelyAndCapsTheCount) {
    struct Case {
        const char* input;
        long long count;  // -1: refused
    } cases[] = {{"5", 5},
                 {" 12 ", 12},
                 {"0", 0},
                 {"abc", -1},
                 {"-3", -1},
                 {"1e9", -1},
                 {"", -1},
                 {"99999999999999999999", -1},
                 {"5000000", ANR_Test::kMaxCount}};
    // This test needs no boot scene, only one component and its two text fields. The context is
    // declared before the world built on it, so it is also destroyed after it.
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Off);
    bh::World world(context);
    bh::Object& o = world.createObject("ANR");
    auto* anr = o.addComponent<ANR_Test>();
    auto* in = world.createObject("In").addComponent<bh::UIText>();
    auto* out = world.createObject("Out").addComponent<bh::UIText>();
    anr->valueInput = in;
    anr->outputValue = out;
    for (const Case& c : cases) {
        in->text = c.input;
        // One component serves all the rows, so a refused input must overwrite the count of the
        // row before it: "abc" follows "0" and must give -1.
        anr->TestPressed();
        EXPECT_EQ(anr->lastCount(), c.count) << c.input;
        // The output ends on the last index counted from zero, so an input of 5 shows "4". For 0
        // there is no such index and the text is not checked.
        if (c.count > 0) {
            EXPECT_EQ(out->text, std::to_string(c.count - 1)) << c.input;
        } else if (c.count < 0) {
            EXPECT_EQ(out->text, "Invalid number") << c.input;
        }
    }
}

TEST_F(DevTools, TheAdTestPanelIsADeveloperBuildsOnly) {
    for (bool developer : {false, true}) {
        bhtest::TempFolder fresh;
        BootWorld boot(fresh);
        open(boot, "1234", developer);
        for (char t : std::string("1234")) tap(boot, t);
        // The code opens the console in both kinds of build; what differs is the tools it offers.
        ASSERT_NE(sdk::InGameConsole::open(), nullptr);
        boot.frame();
        // The argument makes the search include inactive objects. In a release build the panel is
        // there but inactive, and without it the list would be empty and front() undefined.
        auto* ads = boot.world->findObjectsOfType<AdsTestingPanel>(true).front();
        EXPECT_EQ(ads->object().activeInHierarchy(), developer);
        bool debugger = false;
        // The console's own switch for the debugger has to be left out of the list altogether in a
        // release build, not merely do nothing.
        for (auto& [id, sw] : sdk::InGameConsole::open()->switches()) debugger |= id == "debugger";
        EXPECT_EQ(debugger, developer);
    }
}

/// The boot scene with AppLovin on (a key and an interstitial, rewarded and banner unit from the
/// local server) and the console opened with its code; `developer` picks the kind of build.
class AdTools : public DevTools {
  protected:
    void SetUp() override {
        DevTools::SetUp();
        // A static value that outlives the test's world. TearDown resets it, or the tests that
        // follow in this process would run with it as well.
        AdsSignals::pingOverride = 10;
        AdsNetworkData doc = bhtest::serverDocument("TOOLS", 35);
        doc.appLovinSettings.executionOrder = 0;
        doc.appLovinSettings.BannerAdUnitId = "lovin-banner-unit-TOOLS-0041";
        server.answer("/config.json", bhtest::reply(200, doc.toJson()));
    }
    void TearDown() override {
        AdsSignals::pingOverride.reset();
        DevTools::TearDown();
    }
    void openWithAds(BootWorld& boot, bool developer, std::function<void(bh::World&)> before = {}) {
        boot.open(BootWorld::Setup()
                      .url(server.url("/config.json"))
                      .trust(server.caFile())
                      .developer(developer)
                      .before([before](bh::World& w) {
                          // The code is set first and the caller's hook runs after it, so a test
                          // can still change the options.
                          w.system<QL::PublisherOptions>().consoleCode = "1234";
                          // The hook is empty by default, and calling an empty std::function
                          // throws.
                          if (before) before(w);
                      }));
        boot.frame();
        // The code goes in while the boot scene is still up, before the run that ends in the game
        // scene.
        for (char t : std::string("1234")) tap(boot, t);
        // A fatal check in a helper leaves the helper only, not the test that called it, so the
        // tests check again for themselves what they go on to use, such as the console or the
        // initialised ads.
        ASSERT_NE(sdk::InGameConsole::open(), nullptr);
        ASSERT_TRUE(boot.runUntilSettledAndInGame());
        boot.runFor(7);  // the ad start-up sequence: the SDK, then the banner at about 4 s
    }
    template <class T>
    T* tool(BootWorld& boot) {
        // Inactive objects are included, since the release half of the tests has to find the tools
        // in order to see that they are switched off.
        auto all = boot.world->findObjectsOfType<T>(true);
        return all.empty() ? nullptr : all.front();
    }
    bhtest::TestHttpsServer server;
};

TEST_F(AdTools, TheAdTestButtonsReachTheStandInInADeveloperBuildOnly) {
    for (bool developer : {false, true}) {
        bhtest::TempFolder fresh;
        BootWorld boot(fresh);
        openWithAds(boot, developer);
        auto& ads = boot.world->system<sdk::Mediation>();
        auto& log = boot.world->system<sdk::LogConsole>();
        ASSERT_TRUE(ads.isInitialized()) << developer;
        auto* banner = tool<AdTestBanner>(boot);
        auto* inter = tool<AdTestInterstitial>(boot);
        auto* rewarded = tool<AdTestRewarded>(boot);
        ASSERT_TRUE(banner && inter && rewarded);
        const auto names = log.commandNames();
        for (bh::Component* c :
             {static_cast<bh::Component*>(banner), static_cast<bh::Component*>(inter),
              static_cast<bh::Component*>(rewarded)})
            EXPECT_EQ(c->object().activeInHierarchy(), developer) << c->typeName();
        // Exactly one, so a command that was registered twice would fail here too.
        for (const char* command : {"adbanner", "interstitial", "rewarded"})
            EXPECT_EQ(std::count(names.begin(), names.end(), command), developer ? 1 : 0)
                << command;
        // The rest drives the tools through their commands, which a release build does not have.
        if (!developer) continue;
        EXPECT_EQ(inter->label(), "SimpleInterstitial");
        EXPECT_EQ(rewarded->label(), "RewardedAd");

        ASSERT_EQ(ads.banners().size(), 1u);
        // A reference into the list of banners, so the hide and show below can be read from the
        // same entry without looking it up again.
        const auto& strip = ads.banners().begin()->second;
        EXPECT_TRUE(strip.visible) << "the start-up sequence asked for it";
        log.run("adbanner hide");
        EXPECT_FALSE(strip.visible);
        // Hidden by the console command and shown by the button's method: both must act on the
        // same banner.
        banner->Show();
        EXPECT_TRUE(strip.visible);

        // The start-up may already have shown an interstitial, so the check is for one more than
        // this number.
        const int shown = ads.counts().displays[static_cast<int>(sdk::AdFormat::Interstitial)];
        log.run("interstitial");
        // The two parts take 7 seconds together, and the 9 leave room for the ad to be shown and
        // closed.
        boot.runFor(9);  // the 2-second loading panel, then a 5-second ad
        EXPECT_EQ(ads.counts().displays[static_cast<int>(sdk::AdFormat::Interstitial)], shown + 1);

        // Rewarded requests ignore the minimum time, so each one shows.
        struct Case {
            const char* answer;
            const char* status;
        } cases[] = {{"watched", "Is reward received =True"},
                     {"closed", "Is reward received =False"},
                     {"watched", "Is reward received =True"}};
        // Raised by one in each row, so a request that was answered twice, or not at all, is
        // noticed at once.
        int answers = 0;
        for (const Case& c : cases) {
            // The rule sets how the next ad ends. An empty text means that it was accepted.
            ASSERT_EQ(ads.applyRule(std::string("answer rewarded ") + c.answer), "");
            log.run("rewarded");
            boot.runFor(9);
            EXPECT_EQ(rewarded->answers(), ++answers) << c.answer << ": one answer a request";
            EXPECT_EQ(rewarded->status(), c.status) << c.answer;
        }
        // Three ads were shown but two were watched to the end. The closed one earns nothing, and
        // the row after it shows that its answer does not stick.
        EXPECT_EQ(ads.counts().rewards, 2);
    }
}

// Four routes lead to the debugger: the console's switch, its command, the event, and the panel's
// button. In a developer build each adds one opening, so the count runs 1, 2, 3, 4; in a release
// build it stays at 0 throughout.
TEST_F(AdTools, TheConsolesDebuggerButtonOpensTheMediationDebuggerInADeveloperBuildOnly) {
    for (bool developer : {false, true}) {
        bhtest::TempFolder fresh;
        BootWorld boot(fresh);
        // Filled in by the hook and used after the scene switch, so it has to be declared outside
        // the hook and captured by reference.
        bh::UIButton* panelButton = nullptr;
        openWithAds(boot, developer, [&panelButton](bh::World& w) {
            // The network panel's own debugger button, wired when the panel starts.
            bh::Object& o = w.createObject("DebuggerButton");
            w.dontDestroyOnLoad(o);  // it outlives the boot scene, as the panel does
            panelButton = o.addComponent<bh::UIButton>();
            w.findObjectsOfType<AdsTestingPanel>(true).front()->AppLovinDebugPanel = panelButton;
        });
        auto& ads = boot.world->system<sdk::Mediation>();
        sdk::InGameConsole* console = sdk::InGameConsole::open();
        ASSERT_NE(console, nullptr);
        // The result tells whether there was such a switch to press, and a release build has none.
        EXPECT_EQ(console->pressSwitch("debugger"), developer);
        EXPECT_EQ(ads.counts().debuggerOpens, developer ? 1 : 0) << developer;
        const std::string answer = boot.world->system<sdk::LogConsole>().run("debugger");
        EXPECT_EQ(ads.counts().debuggerOpens, developer ? 2 : 0) << answer;
        // Raised from anywhere else, a release build's ad side still keeps it shut.
        sdk::InGameConsole::onShowMediationDebugger.Invoke();
        EXPECT_EQ(ads.counts().debuggerOpens, developer ? 3 : 0);
        // The press itself goes through in both kinds of build. What keeps the debugger shut in a
        // release build lies behind the button, as the count on the next line shows.
        EXPECT_TRUE(panelButton->press());
        EXPECT_EQ(ads.counts().debuggerOpens, developer ? 4 : 0) << "the network panel's button";
    }
}

TEST_F(DevTools, TheNetworkPanelOffersAndStoresAdsNetworks) {
    bhtest::TempFolder fresh;
    BootWorld boot(fresh);
    // A developer build, because the panel is inactive in a release build.
    open(boot, "1234", true);
    for (char t : std::string("1234")) tap(boot, t);
    boot.runFor(1);  // the panel fills its list half a second after it starts
    auto* panel = boot.world->findObjectsOfType<AdsTestingPanel>(true).front();
    // The order matters: the command below takes a position in this list, not the value of the
    // network.
    const std::vector<AdsNetwork> offered = {AdsNetwork::AppLovin, AdsNetwork::Admob,
                                             AdsNetwork::PriorityOrder, AdsNetwork::None};
    EXPECT_EQ(panel->AllAvalibleAdNetworks, offered) << "the scene's list, read by name";
    std::vector<AdsNetwork> heard;
    // The list of listeners is static and this one refers to a local variable, so it has to be
    // removed before the test ends. A fatal check between here and the removal would return early
    // and leave it behind, which is why the checks in the loop are not fatal.
    AdsTestingPanel::onAdPrefrenceChangeEvent.push_back(
        [&heard](AdsNetwork n) { heard.push_back(n); });
    auto& log = boot.world->system<sdk::LogConsole>();
    for (size_t i = 0; i < offered.size(); ++i) {
        const std::string answer = log.run("adnetwork " + std::to_string(i));
        // The command is given the position, but what gets stored is the network's own number. The
        // default of -1 stands out if nothing was stored.
        EXPECT_EQ(bh::PlayerPrefs::GetInt("AdMethodPref", -1), static_cast<int>(offered[i]))
            << answer;
        EXPECT_EQ(panel->Get_AdMethodPref(), offered[i]);
        EXPECT_NE(answer.find(AdsTestingPanel::networkName(offered[i])), std::string::npos);
    }
    AdsTestingPanel::onAdPrefrenceChangeEvent.pop_back();
    // One call for each command and in the same order, so a choice that was announced twice would
    // show.
    EXPECT_EQ(heard, offered);
}

}  // namespace
