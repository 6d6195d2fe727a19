// The privacy screen with its age question, and tracking consent, on the shipped boot scene.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Context.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
#include "publisher/analytics/QuilloryATTController.h"
#include "publisher/analytics/Quillory_GA_API_Initializer.h"
#include "publisher/analytics/UI_AgePanel.h"
#include "publisher/boot/SceneSwitching.h"
#include "sdk/consent/TrackingConsentPrompt.h"
#include "tests/publisher/BootWorld.h"
#include "tests/publisher/ConfigDocuments.h"
#include "tests/support/TestHttpsServer.h"

namespace {

// The tests of this binary that make no world of their own run on this context.
const bool kBaseContext = [] {
    // Being static, it is made during start-up, before any test runs, and lasts until the program
    // ends.
    static bh::Context context;
    return true;
}();

using bhtest::BootWorld;
using Status = sdk::TrackingAuthorizationStatus;
// A local port where no server is expected, so the configuration download fails and the boot has
// to manage without it.
const std::string kNoServer = "https://127.0.0.1:1/AdsNetworkData.json";

class Consent : public ::testing::Test {
  protected:
    void SetUp() override {
        bh::Log::setLevel(bh::LogLevel::Off);
        bh::UrlOpener::resetCounts();
        // Returning true reports the link as opened. The handler captures this fixture, so
        // TearDown must remove it before the fixture is destroyed.
        bh::UrlOpener::setHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        bh::UrlOpener::setHandler({});
        bh::Log::setLevel(bh::LogLevel::Error);
    }
    // Gives null when the scene has no privacy screen. The object belongs to the world and is
    // valid only as long as that is.
    PrivacyPolicyController* privacy(BootWorld& b) {
        return b.world->findFirstObjectOfType<PrivacyPolicyController>();
    }
    bhtest::TempFolder data;
    std::vector<std::string> opened;
};

TEST_F(Consent, TheScreenShowsTheAgeQuestionThenTheAcceptButtonAndAcceptingOpensTheGame) {
    BootWorld boot(data);
    boot.open(bhtest::BootWorld::Setup().url(kNoServer).terms(false));
    PrivacyPolicyController* p = privacy(boot);
    ASSERT_NE(p, nullptr);
    boot.frame();
    EXPECT_TRUE(p->PrivacyPanel->activeInHierarchy());
    EXPECT_FALSE(p->Accept_Btn->press()) << "no accepting before the button shows";
    // The age preference is not written with the first frame, only once the age panel has come up.
    EXPECT_FALSE(bh::PlayerPrefs::HasKey(UI_AgePanel::UserAgePref));
    // The panel starts at 18, which is above 17 and so stores 1, without the player touching the
    // slider.
    boot.runFor(0.6);
    EXPECT_EQ(p->uI_AgePanel->ageText->text, "18");
    EXPECT_EQ(p->uI_AgePanel->ageRangeText->text, "Above 17");
    EXPECT_EQ(bh::PlayerPrefs::GetInt(UI_AgePanel::UserAgePref, -1), 1);
    // 0.6 and 0.8 make 1.4 s with the button still hidden, and 0.2 more shows it. The delay
    // therefore lies between about 1.4 and 1.6 s.
    boot.runFor(0.8);  // 1.4 s after the screen
    EXPECT_FALSE(p->Accept_Btn->object().activeInHierarchy());
    boot.runFor(0.2);
    EXPECT_TRUE(p->Accept_Btn->object().activeInHierarchy());

    // The links open the terms page, in the browser.
    EXPECT_TRUE(p->Privacy_Btn->press());
    EXPECT_TRUE(p->TermsOfUse_Btn->press());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], p->PrivacyPolicyLink);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);

    ASSERT_TRUE(p->Accept_Btn->press());
    EXPECT_EQ(bh::PlayerPrefs::GetInt(PrivacyPolicyController::PolicyAgreedPref), 1);
    EXPECT_FALSE(p->PrivacyPanel->activeInHierarchy());
    boot.runFor(1);
    EXPECT_EQ(boot.gameLoads, 1);
}

TEST_F(Consent, OnceAcceptedTheScreenNeverShowsAndTheAgeAnswerStays) {
    BootWorld boot(data);
    boot.open(bhtest::BootWorld::Setup().url(kNoServer).terms(true));
    PrivacyPolicyController* p = privacy(boot);
    boot.runFor(1.2);
    EXPECT_FALSE(p->PrivacyPanel->activeInHierarchy());
    EXPECT_FALSE(bh::PlayerPrefs::HasKey(UI_AgePanel::UserAgePref)) << "the age panel stays off";
    boot.runFor(1);
    EXPECT_EQ(boot.gameLoads, 1);
}

TEST_F(Consent, WithoutASceneSwitchThePrivacyScreenOpensTheGameItselfOnce) {
    for (bool acceptedBefore : {false, true}) {
        SCOPED_TRACE(acceptedBefore ? "accepted before" : "first start");
        // A fresh folder for each pass, so the acceptance stored in the first cannot leak into the
        // second.
        bhtest::TempFolder folder;
        BootWorld boot(folder);
        boot.open(bhtest::BootWorld::Setup()
                      .url(kNoServer)
                      .terms(acceptedBefore)
                      .before([](bh::World& w) {
                          // Switched off before the boot starts, so the usual way into the game
                          // never runs and the privacy screen has to load it.
                          w.findFirstObjectOfType<QL::SceneSwitching>()->object().setActive(false);
                      }));
        PrivacyPolicyController* p = privacy(boot);
        if (!acceptedBefore) {
            boot.runFor(2);
            // Two seconds is enough for the button to appear, yet nothing loads until it is
            // pressed.
            EXPECT_EQ(boot.gameLoads, 0);
            ASSERT_TRUE(p->Accept_Btn->press());
        }
        boot.runFor(1);
        EXPECT_EQ(boot.gameLoads, 1);
        EXPECT_NE(boot.world->findScene("Level_01"), nullptr);
    }
}

TEST_F(Consent, TheAgeSliderSetsTheBracketAndThePreferenceOnEveryChange) {
    BootWorld boot(data);
    boot.open(bhtest::BootWorld::Setup().url(kNoServer).terms(false));
    boot.runFor(0.6);
    UI_AgePanel* age = privacy(boot)->uI_AgePanel.get();
    // With whole numbers on, the slider could not hold 12.5 or 17.5, the values just outside the
    // middle bracket.
    age->slider->wholeNumbers = false;
    struct Case {
        float value;
        const char* text;
        const char* bracket;
        int pref;
    };
    // The middle bracket includes both 13 and 17: 12.5 falls below it and 17.5 above. The
    // preference is 0 only below 13 and 1 from there on. The last two cases jump from 1 to 40, so
    // the stored value must also be able to rise again.
    const Case cases[] = {{12.5f, "12.5", "Below 13", 0}, {13, "13", "Under 13-17", 1},
                          {17, "17", "Under 13-17", 1},   {17.5f, "17.5", "Above 17", 1},
                          {1, "1", "Below 13", 0},        {40, "40", "Above 17", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // No frame is run afterwards, so the texts and the preference must change within the call
        // itself.
        age->slider->setValue(c.value);
        EXPECT_EQ(age->ageText->text, c.text);
        EXPECT_EQ(age->ageRangeText->text, c.bracket);
        EXPECT_EQ(bh::PlayerPrefs::GetInt(UI_AgePanel::UserAgePref, -1), c.pref);
    }
}

// Runs the whole boot once for each of the four answers. Consent gates only the analytics: the ads
// start exactly once in every pass, and the player is asked exactly once.
TEST_F(Consent, EveryAnswerEndsConsentButOnlyAuthorisedStartsAnalytics) {
    bhtest::TestHttpsServer server;
    server.answer("/config", bhtest::reply(200, bhtest::serverDocument("A", 45).toJson()));
    for (Status answer :
         {Status::AUTHORIZED, Status::DENIED, Status::RESTRICTED, Status::NOT_DETERMINED}) {
        SCOPED_TRACE(sdk::toString(answer));
        bhtest::AllLogLines log;
        bh::Log::setConsoleOutput(false);
        BootWorld boot(data);
        std::vector<Status> seen;
        // Subscribed before the boot opens, so the answer cannot be missed. The event is static
        // and the callback refers to a local list, so it must be removed before the pass ends.
        int token = QuilloryATTController::ATT_AuthorizationStatusUpdate.Add(
            [&](Status s) { seen.push_back(s); });
        boot.open(bhtest::BootWorld::Setup()
                      .url(server.url("/config"))
                      .trust(server.caFile())
                      .answer(answer));
        ASSERT_TRUE(boot.runUntilSettledAndInGame());
        QuilloryATTController::ATT_AuthorizationStatusUpdate.Remove(token);
        EXPECT_EQ(seen, std::vector<Status>{answer});
        EXPECT_EQ(boot.world->system<sdk::TrackingConsent>().requestCount(), 1);
        EXPECT_EQ(Quillory_GA_API_Initializer::IsAuthrizedToSendData(),
                  answer == Status::AUTHORIZED);
        EXPECT_EQ(boot.root()->adNetworkStarts(), 1) << "the ads start whatever the answer";
        EXPECT_EQ(AssignAdIds::Instance()->networkStarts(), 1);
        EXPECT_TRUE(log.contains(std::string("AuthorizationStatus: ") + sdk::toString(answer)));
        EXPECT_TRUE(log.contains("IDFA: none")) << "only whether there is an identifier";
    }
}

// The throwing subscriber is added before the boot opens. The event must contain its exception, or
// neither the analytics gate nor the ad start that follows would be reached.
TEST_F(Consent, AFailingStatusSubscriberStopsNeitherTheOthersNorTheAdStart) {
    BootWorld boot(data);
    int token = QuilloryATTController::ATT_AuthorizationStatusUpdate.Add(
        [](Status) { throw std::runtime_error("a broken subscriber"); });
    boot.open(bhtest::BootWorld::Setup().url(kNoServer));
    ASSERT_TRUE(boot.runUntilSettledAndInGame());
    QuilloryATTController::ATT_AuthorizationStatusUpdate.Remove(token);
    EXPECT_EQ(boot.initStarts(), 1);
    EXPECT_EQ(boot.root()->adNetworkStarts(), 1);
    auto* ga = boot.world->findFirstObjectOfType<Quillory_GA_API_Initializer>();
    ASSERT_NE(ga, nullptr);
    EXPECT_EQ(ga->answersSeen(), 1) << "the analytics gate still heard the answer";
}

TEST_F(Consent, WithNobodyHearingTheStatusTheAdsStillStart) {
    BootWorld boot(data);
    boot.open(bhtest::BootWorld::Setup().url(kNoServer).before([](bh::World& w) {
        // The analytics gate is the subscriber in the boot scene, so disabling it leaves the event
        // with none. The check after opening confirms that before the test goes on.
        w.findFirstObjectOfType<Quillory_GA_API_Initializer>()->setEnabled(false);
    }));
    EXPECT_FALSE(QuilloryATTController::ATT_AuthorizationStatusUpdate.HasSubscribers());
    ASSERT_TRUE(boot.runUntilSettledAndInGame());
    // The answer is kept even when nobody listens, so it can still be read later.
    EXPECT_EQ(QuilloryATTController::lastStatus(), Status::AUTHORIZED);
    EXPECT_EQ(boot.root()->adNetworkStarts(), 1);
    EXPECT_EQ(AssignAdIds::Instance()->networkStarts(), 1);
}

TEST_F(Consent, TheConsentPromptShowsItsAnswerForAMomentOnTheScreen) {
    BootWorld boot(data);
    boot.open(bhtest::BootWorld::Setup().url(kNoServer).answer(Status::DENIED));
    auto* prompt = boot.world->findFirstObjectOfType<sdk::TrackingConsentPrompt>();
    ASSERT_NE(prompt, nullptr);
    // Stops as soon as the boot has moved on past consent. The panel is still up at that point,
    // which shows that its display time does not hold up the start.
    ASSERT_TRUE(boot.runUntil([&] { return boot.initStarts() > 0; }));
    EXPECT_TRUE(prompt->Panel->activeInHierarchy());
    EXPECT_EQ(prompt->AnswerText->text, "Tracking: denied");
    // The extra 0.1 s puts the check clearly past the display time.
    boot.runFor(prompt->ShowSeconds + 0.1);
    EXPECT_FALSE(prompt->Panel->activeInHierarchy());
}

TEST(Links, OnlyPlainHttpsLinksAreOpened) {
    struct Case {
        const char* url;
        bool safe;
    };
    const Case cases[] = {
        {"https://quillory.example/privacy-policy", true},
        {"https://quillory.example/terms?lang=en#top", true},
        {"http://quillory.example/privacy", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://quillory.example/a b", false},
        {"https://quillory.example/\n--help", false},
        {"--help https://quillory.example/", false},
        {"HTTPS://quillory.example/", false},
        {"", false},
    };
    // The cases show that the scheme must be lower-case https at the very start, with something
    // after it, and that a space or a line break anywhere refuses the link.
    for (const Case& c : cases) EXPECT_EQ(bh::UrlOpener::isSafeLink(c.url), c.safe) << c.url;
    bh::Log::setLevel(bh::LogLevel::Off);
    bh::UrlOpener::resetCounts();
    EXPECT_FALSE(bh::UrlOpener::open("http://quillory.example/privacy"));
    // A refused link is turned away before it is counted, whereas the well-formed one below counts
    // as an attempt although there is no handler to open it.
    EXPECT_EQ(bh::UrlOpener::openCount(), 0u);
    EXPECT_FALSE(bh::UrlOpener::open("https://quillory.example/privacy")) << "no handler here";
    EXPECT_EQ(bh::UrlOpener::openCount(), 1u);
    bh::Log::setLevel(bh::LogLevel::Error);
}

}  // namespace
