// The developer tools in the boot scene: the corner code that opens the log console, its stored
// unlock, the console that keeps its lines across a scene load and never shows a key or an id,
// the stall test's input, and the tools a release build hides.
#include <gtest/gtest.h>

#include "engine/data/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "publisher/devtools/ANR_Test.h"
#include "publisher/devtools/AdsTestingPanel.h"
#include "publisher/devtools/EnableDebuggerPanel.h"
#include "sdk/console/InGameConsole.h"
#include "sdk/console/LogConsole.h"
#include "tests/publisher/BootWorld.h"
#include "tests/publisher/ConfigDocuments.h"
#include "tests/support/TestHttpsServer.h"

namespace {

using bhtest::BootWorld;
const std::string kNoServerForTools = "https://127.0.0.1:1/AdsNetworkData.json";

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
                          w.system<QL::PublisherOptions>().consoleCode = code;
                          for (auto& [k, v] : kept)
                              if (k == EnableDebuggerPanel::EnableConsoleAtlaunch)
                                  bh::PlayerPrefs::SetInt(k, std::stoi(v));
                              else
                                  bh::PlayerPrefs::SetString(k, v);
                      }));
        boot.frame();
    }
    /// A tap in a corner: 'L'eft/'R'ight, 'T'op/'B'ottom, then one frame.
    void tap(BootWorld& boot, char corner) {
        auto& ui = boot.world->system<bh::UISystem>();
        const bh::Vec2 s = ui.screenSize();
        const float x = (corner == '1' || corner == '4') ? 20 : s.x - 20;
        const float yFromTop = (corner == '1' || corner == '2') ? 20 : s.y - 20;
        ui.pointerDown({x, yFromTop});
        ui.pointerUp({x, yFromTop});
        boot.frame();
    }
    EnableDebuggerPanel* panel(BootWorld& b) {
        return b.world->findFirstObjectOfType<EnableDebuggerPanel>();
    }
    bhtest::TempFolder data;
};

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
        EXPECT_EQ(panel(boot)->IsUnlocked, c.opens) << c.name;
        if (!c.opens) continue;
        // Closed from its window, the console opens again with the code, and only with it.
        sdk::InGameConsole::open()->setEnabled(false);
        for (char t : std::string("4444")) tap(boot, t);
        EXPECT_EQ(sdk::InGameConsole::open(), nullptr) << c.name;
        for (char t : *c.code) tap(boot, t);
        EXPECT_NE(sdk::InGameConsole::open(), nullptr) << c.name;
    }
}

TEST_F(DevTools, TheUnlockIsStoredForTheCodeItWasMadeWith) {
    std::vector<std::pair<std::string, std::string>> kept;
    {
        BootWorld boot(data);
        open(boot, "1234");
        for (char t : std::string("1234")) tap(boot, t);
        ASSERT_NE(sdk::InGameConsole::open(), nullptr);
        EXPECT_EQ(bh::PlayerPrefs::GetInt(EnableDebuggerPanel::EnableConsoleAtlaunch), 1);
        EXPECT_EQ(EnableDebuggerPanel::EnableConsoleAtlaunch, "EnableConsoleAtlaunch");
        const std::string hash = bh::PlayerPrefs::GetString(EnableDebuggerPanel::kUnlockCodePref);
        EXPECT_EQ(hash.find("1234"), std::string::npos) << "the code is kept as a hash only";
        kept = {{EnableDebuggerPanel::EnableConsoleAtlaunch, "1"},
                {EnableDebuggerPanel::kUnlockCodePref, hash}};
    }
    struct Case {
        std::optional<std::string> code;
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
    boot.open(BootWorld::Setup().url(server.url("/config.json")).trust(server.caFile()));
    auto& console = boot.world->system<sdk::LogConsole>();
    bh::Log::warning("a line from the boot scene");
    ASSERT_TRUE(boot.runUntilSettledAndInGame());
    boot.runFor(2);
    ASSERT_EQ(boot.world->system<bh::SceneManager>().getSceneByName("Boot"), nullptr)
        << "the game scene replaced the boot scene";
    const std::string all = console.copyText({});
    EXPECT_NE(all.find("a line from the boot scene"), std::string::npos);
    EXPECT_NE(all.find("[debug "), std::string::npos) << "every level, whatever the log level";
    for (const std::string& secret : bhtest::secretsOf(doc))
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;

    sdk::LogConsole::Filter warnings{1u << static_cast<unsigned>(bh::LogLevel::Warning),
                                     "BOOT SCENE"};
    auto shown = console.filtered(warnings);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->text, "a line from the boot scene");
}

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
                          w.findFirstObjectOfType<EnableDebuggerPanel>()->IsActiveByDefalult = true;
                      }));
        boot.frame();
        EXPECT_EQ(sdk::InGameConsole::open() != nullptr, c.opens)
            << c.developer << " " << c.code.value_or("-");
    }
}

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
        anr->TestPressed();
        EXPECT_EQ(anr->lastCount(), c.count) << c.input;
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
        ASSERT_NE(sdk::InGameConsole::open(), nullptr);
        boot.frame();
        auto* ads = boot.world->findObjectsOfType<AdsTestingPanel>(true).front();
        EXPECT_EQ(ads->object().activeInHierarchy(), developer);
        bool debugger = false;
        for (auto& [id, sw] : sdk::InGameConsole::open()->switches()) debugger |= id == "debugger";
        EXPECT_EQ(debugger, developer);
    }
}

}  // namespace
