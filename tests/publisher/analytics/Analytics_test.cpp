// The publisher's analytics: the authorisation gate, the senders' event names, custom events
// through the dispatcher, and the dispatcher's failures.
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIText.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/analytics/AdInfo.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/analytics/Firebase_Events.h"
#include "publisher/analytics/GA_Events_Tarn.h"
#include "publisher/analytics/Quillory_GA_API_Initializer.h"
#include "publisher/analytics/Quillory_GA_Events.h"
#include "publisher/analytics/ThreadDispatcher.h"
#include "publisher/boot/QL_WarningManager.h"
#include "sdk/analytics/GameAnalytics.h"
#include "tests/engine/platform/TempFolder.h"

using ga::GameAnalytics;

namespace {

// Keys in the form the SDK accepts: 32 hexadecimal digits and a secret of 40 characters. The test
// of badly formed keys swaps in a shorter secret.
const std::string kGameKey = "0123456789abcdef0123456789ABCDEF";
const std::string kSecret = "S3cr3tS3cr3tS3cr3tS3cr3tS3cr3tS3cr3tS3cr";

// Takes requests and never answers: these tests look at what is recorded, not at what is sent.
class SilentTransport : public ga::CollectorTransport {
  public:
    // Done is dropped without being called, so to the SDK each request simply stays unanswered.
    void post(Request, Done) override {}
};

// Builds a world with the dispatcher, the analytics gate and valid settings, but leaves the gate
// unanswered: a test decides when to call ATTUpdated. Direct sends can be read back at once
// through recorded or stored, while custom events and queued actions need a frame first. The log
// is captured at debug level, so tests can check both what was said and what was not.
class AnalyticsTest : public ::testing::Test {
  protected:
    bh::Context context;  // made first: the set-up below and the world run on it
    void SetUp() override {
        bh::Log::setLevel(bh::LogLevel::Debug);
        bh::DataFolder::setDirectory(dir.path());
        bh::PlayerPrefs::close();
        world = std::make_unique<bh::World>(context, 1);
        // An ordinary scene beside the persistent one, so the test that looks for the analytics
        // object in the persistent scene can tell the two apart.
        world->createScene("Boot", 0);
        bh::Object& publisher = world->createObject("Publisher");
        dispatcher = publisher.addComponent<ThreadDispatcher>();
        initializer = publisher.addComponent<Quillory_GA_API_Initializer>();
        configure(true, kGameKey, kSecret);
        // Set before any test answers the gate, because an authorised answer starts the SDK at
        // once.
        GameAnalytics::setTransport(std::make_shared<SilentTransport>());
        // One frame lets the new components start, so that tests meet them already running.
        frame();
    }
    /// Analytics settings of the live configuration and the SDK settings template (the
    /// publisher's AssignAdIds holds both).
    void configure(bool enabled, const std::string& gameKey, const std::string& secretKey) {
        if (!AssignAdIds::Instance()) {
            bh::Object& o = (*world).createObject("AssignAdIds");
            (*world).dontDestroyOnLoad(o);
            o.addComponent<AssignAdIds>();
        }
        // Each call puts the template back, so a test that wants it missing must clear it after
        // calling configure.
        AssignAdIds::Instance()->GA_Prefeb = bh::Prefab("GameAnalytics");
        GameAnlyticsSetting& s = AssignAdIds::Instance()->adsNetwork().GASeting;
        s.IsGameAnalyticsEnable = enabled;
        s.GA_GameKey_Android = gameKey;
        s.GA_SecretKey_Android = secretKey;
    }
    void TearDown() override {
        // The SDK is stopped first, while its transport and the world are still there. The gate
        // and the queue are static and would otherwise carry an open gate or leftover actions into
        // the next test.
        GameAnalytics::shutdown();
        GameAnalytics::setTransport(nullptr);
        world.reset();
        Quillory_GA_API_Initializer::reset();
        ThreadDispatcher::clear();
        bh::DataFolder::setDirectory({});
        bh::Log::setLevel(bh::LogLevel::Error);
    }
    void frame() { world->tick(1.0 / 60.0); }
    /// Every event recorded this run, by id, oldest first.
    std::vector<std::string> recorded() {
        ga::CollectorClient* c = GameAnalytics::client();
        // There is no client until the SDK has started. An empty list then means that nothing was
        // recorded.
        if (!c) return {};
        // Held in a local so that both iterators below come from the same container.
        auto ids = c->stats().lastEventIds;
        return {ids.begin(), ids.end()};
    }
    /// The stored event objects, oldest first.
    std::vector<nlohmann::json> stored() {
        std::vector<nlohmann::json> out;
        ga::CollectorClient* c = GameAnalytics::client();
        if (!c) return out;
        // Writes out what is still pending, so the rows read next include the event just sent. The
        // tests index the result by position and rely on the oldest coming first.
        c->store().flush();
        for (auto& row : c->store().oldest(1000, 1 << 24))
            out.push_back(nlohmann::json::parse(row.body));
        return out;
    }

    bhtest::TempFolder dir;
    bhtest::LogCapture log;
    std::unique_ptr<bh::World> world;
    ThreadDispatcher* dispatcher = nullptr;
    Quillory_GA_API_Initializer* initializer = nullptr;
};

// The three early calls fare differently: the level start is held and reported after the answer,
// while the plain custom event and the dispatcher's event are lost for good.
TEST_F(AnalyticsTest, NothingIsRecordedBeforeAuthorisation) {
    TarnGA::GA_Events_Tarn::OnLevelStart(0);
    Quillory_GA_Events::SendCustomEvent("Early");
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Ads, {AdInfo::inter, "requested"});
    // Gives anything queued its chance to run while the gate is still shut, so it cannot turn up
    // after the answer.
    frame();
    EXPECT_FALSE(GameAnalytics::IsInitialized());
    EXPECT_FALSE(Quillory_GA_Events::IsAuthrizedToSendData());

    initializer->ATTUpdated(TrackingAuthorizationStatus::AUTHORIZED);
    EXPECT_TRUE(Quillory_GA_Events::IsAuthrizedToSendData());
    EXPECT_TRUE(TarnGA::GA_Events_Tarn::IsAuthrizedToSendData());
    EXPECT_TRUE(GameAnalytics::IsInitialized());
    // Its success is told at debug level, never among the warnings and errors.
    EXPECT_FALSE(log.contains("GA Initialize Successfully"));
    // The level that started while the prompt had not answered is reported now, once.
    EXPECT_EQ(recorded(), (std::vector<std::string>{"user", "OnGameLaunch", "LevelStart_0"}));
    // An authorised answer creates the analytics object from the template. It must sit in the
    // persistent scene to survive level loads.
    ASSERT_TRUE(initializer->GA_Instantiated);
    EXPECT_EQ(initializer->GA_Instantiated->scene(), &world->persistentScene());
    EXPECT_EQ(initializer->GA_Prefeb, AssignAdIds::Instance()->GA_Prefeb)
        << "the settings template is the one AssignAdIds holds";
}

// One reason for analytics to stay off. The status is the number behind
// TrackingAuthorizationStatus: 0 not determined, 1 restricted, 2 denied and 3 authorised.
struct NotAuthorised {
    const char* name;
    int status;
    bool enabled;
    bool withTemplate;
};
// GoogleTest finds this by its name and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const NotAuthorised& c, std::ostream* os) {
    *os << c.name;
}

class AnalyticsStaysOff : public AnalyticsTest,
                          public ::testing::WithParamInterface<NotAuthorised> {};

TEST_P(AnalyticsStaysOff, AndSendsNothingNotEvenTheLaunch) {
    const NotAuthorised& c = GetParam();
    // The persistent overlay, whose prompt tells of a missing settings template.
    bh::Object& overlay = world->createObject("PresistanceCanvas");
    auto* warnings = overlay.addComponent<PresistanceCanvas::QL_WarningManager>();
    bh::Object& prompt = world->createObject("Prompt");
    prompt.setParent(&overlay);
    // Wired by hand, as no scene file does it here. The prompt starts out active and is hidden by
    // the overlay in the frame below.
    warnings->PromptMsg = &prompt;
    warnings->PromptMsgTxt = prompt.addComponent<bh::UIText>();
    frame();  // the overlay has started (its prompt hidden) long before consent
    configure(c.enabled, kGameKey, kSecret);
    // Has to follow configure, which has just set the template again.
    if (!c.withTemplate) AssignAdIds::Instance()->GA_Prefeb = bh::Prefab();
    GA_Events_Tarn::OnLevelStart(0);  // held until the answer, which then forgets it
    initializer->ATTUpdated(static_cast<TrackingAuthorizationStatus>(c.status));
    // -1 means that no level start is held. Level 0 is a real level, so 0 could not serve for
    // that.
    EXPECT_EQ(GA_Events_Tarn::heldLevelStart, -1);
    // A start reported after the refusal must not reach an SDK or create a store either.
    GA_Events_Tarn::OnLevelStart(0);
    frame();
    EXPECT_FALSE(Quillory_GA_Events::IsAuthrizedToSendData());
    EXPECT_FALSE(GameAnalytics::IsInitialized());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / GameAnalytics::kStoreFileName));
    // Only the missing template is a set-up mistake worth telling on screen. The other four cases
    // are ordinary outcomes and must raise no prompt.
    if (!c.withTemplate) {
        EXPECT_TRUE(log.contains("GA prefeb is null, please check"));
        EXPECT_EQ(warnings->promptCount(), 1);
        EXPECT_EQ(warnings->PromptMsgTxt->text, "GA prefeb is null");
        EXPECT_TRUE(warnings->promptShowing());
    } else {
        EXPECT_EQ(warnings->promptCount(), 0);
    }
}

// The last two cases pass status 3, so consent is given and only the configuration switch or the
// missing template keeps analytics off.
INSTANTIATE_TEST_SUITE_P(Cases, AnalyticsStaysOff,
                         ::testing::Values(NotAuthorised{"denied", 2, true, true},
                                           NotAuthorised{"restricted", 1, true, true},
                                           NotAuthorised{"not_determined", 0, true, true},
                                           NotAuthorised{"disabled_by_configuration", 3, false,
                                                         true},
                                           NotAuthorised{"no_settings_template", 3, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The gate and the SDK are separate: consent opens the gate, yet a secret of 22 characters keeps
// the SDK from starting. Sending through an open gate with no SDK behind it must then leave no
// store on disk.
TEST_F(AnalyticsTest, KeysOfTheWrongFormStartNoSdkAndAreNotLogged) {
    const std::string badSecret = "tooShortSecretValue123";
    configure(true, kGameKey, badSecret);
    initializer->ATTUpdated(TrackingAuthorizationStatus::AUTHORIZED);
    EXPECT_TRUE(Quillory_GA_Events::IsAuthrizedToSendData());
    EXPECT_FALSE(GameAnalytics::IsInitialized());
    EXPECT_TRUE(log.contains("[GA] not started"));
    GA_Events_Tarn::OnLevelStart(0);
    frame();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / GameAnalytics::kStoreFileName));
    // The capture runs at debug level, so even the quietest lines are searched for the secret.
    for (const std::string& line : log.lines) EXPECT_EQ(line.find(badSecret), std::string::npos);
}

// One sender call with the event it must produce. An empty value means the event must have no
// value field at all, which is not the same as a value of 0.
struct Named {
    const char* name;
    // Kept as a function because the parameters are built before the fixture exists. The call has
    // to wait until the test has opened the gate.
    std::function<void()> send;
    std::string category;
    std::string eventId;
    std::optional<double> value;
};
void PrintTo(const Named& c, std::ostream* os) {
    *os << c.name;
}

class SenderNames : public AnalyticsTest, public ::testing::WithParamInterface<Named> {};

TEST_P(SenderNames, AreSentAsTheCatalogueSays) {
    const Named& c = GetParam();
    initializer->ATTUpdated(TrackingAuthorizationStatus::AUTHORIZED);
    c.send();
    std::vector<nlohmann::json> events = stored();
    // The exact count also catches a sender that records its event twice or not at all. No level
    // was started before the answer, so no held start is added.
    ASSERT_EQ(events.size(), 3u);  // user, OnGameLaunch, this one
    const nlohmann::json& e = events.back();
    EXPECT_EQ(e["category"], c.category);
    EXPECT_EQ(e["event_id"], c.eventId);
    if (c.value) {
        EXPECT_DOUBLE_EQ(e["value"].get<double>(), *c.value);
    } else {
        EXPECT_FALSE(e.contains("value"));
    }
}

// A progression id joins its status and name with a colon, as in Complete:LevelComplete3, while a
// design id is the bare name. A numbered level start is a design event from both senders, but the
// plain Quillory start is a progression. The value 2.5 has an exact float form, so it survives the
// change to double unaltered.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, SenderNames,
    ::testing::Values(
        Named{"tarn_level_start_is_design", [] { GA_Events_Tarn::OnLevelStart(0); }, "design",
              "LevelStart_0", std::nullopt},
        Named{"tarn_level_complete_is_progression", [] { GA_Events_Tarn::OnLevelComplete(3); },
              "progression", "Complete:LevelComplete3", std::nullopt},
        Named{"tarn_level_fail", [] { GA_Events_Tarn::OnLevelFail(2); }, "progression",
              "Fail:LevelFail2", std::nullopt},
        Named{"tarn_upgrade_value",
              [] {
                  GA_Events_Tarn::Send_Helper_Unlock_OR_Upgrade_Event("Player_Upgraded_in_Level_1",
                                                                      1);
              },
              "design", "Player_Upgraded_in_Level_1", 1.0},
        Named{"tarn_tutorial",
              [] { GA_Events_Tarn::SendCustomEvent("Tutorial_Completed_Succsessfully"); }, "design",
              "Tutorial_Completed_Succsessfully", std::nullopt},
        Named{"quillory_plain_start", [] { Quillory_GA_Events::OnLevelStart(); }, "progression",
              "Start:OnLevelStart", std::nullopt},
        Named{"quillory_level_start_number", [] { Quillory_GA_Events::OnLevelStart(4); }, "design",
              "LevelStart_4", std::nullopt},
        Named{"quillory_custom_value", [] { Quillory_GA_Events::SendCustomEvent("Score", 2.5f); },
              "design", "Score", 2.5}),
    [](const auto& info) { return std::string(info.param.name); });

// Attempts are counted by progression name, not by level or by sender. The seven events are user,
// OnGameLaunch, start, fail, start, complete and the Tarn complete, so the indexes below are 2 for
// the first start, 5 for the Quillory complete and 6 for the Tarn one.
TEST_F(AnalyticsTest, ACompleteCarriesItsAttemptNumber) {
    initializer->ATTUpdated(TrackingAuthorizationStatus::AUTHORIZED);
    Quillory_GA_Events::OnLevelStart();
    Quillory_GA_Events::OnLevelFail();
    Quillory_GA_Events::OnLevelStart();
    Quillory_GA_Events::OnLevelComplete();
    GA_Events_Tarn::OnLevelComplete(0);
    std::vector<nlohmann::json> events = stored();
    ASSERT_EQ(events.size(), 7u);
    // A start carries no attempt number. Only the completes are expected to have one here.
    EXPECT_FALSE(events[2].contains("attempt_num"));
    EXPECT_EQ(events[5]["event_id"], "Complete:OnLevelComplete");
    EXPECT_EQ(events[5]["attempt_num"], 1);  // its own count: OnLevelComplete was never started
    // LevelComplete0 is a name of its own, so it begins at 1 whatever the OnLevelComplete count
    // has reached.
    EXPECT_EQ(events[6]["attempt_num"], 1);
}

TEST_F(AnalyticsTest, CustomEventsGoOutOnALaterFrameAsOneDesignEvent) {
    initializer->ATTUpdated(TrackingAuthorizationStatus::AUTHORIZED);
    // Drops the lines written during start-up, so the last check sees only what the custom events
    // log.
    log.lines.clear();
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Ads,
                                        {AdInfo::inter, AdInfo::applovin, "requested"});
    AnalyticsManager::ReportCustomEvent(AnalyticsType::InHouseAds, {"clicked", "com.x", "a.png"});
    // The colon inside the last part is kept as it is, so these three parts give an id with four
    // colons. The code must not be cut off or escaped.
    AnalyticsManager::ReportCustomEvent(
        AnalyticsType::Ads,
        {AdInfo::rwd, AdInfo::applovin, "OnRewardedAdLoadFailedEvent_errorCode:-1"});
    // Still only user and OnGameLaunch: the report merely queues an action, and the frame below
    // runs it.
    EXPECT_EQ(recorded().size(), 2u);
    EXPECT_FALSE(ThreadDispatcher::IsQueueEmpty());
    frame();
    EXPECT_TRUE(ThreadDispatcher::IsQueueEmpty());
    EXPECT_EQ(recorded(), (std::vector<std::string>{
                              "user", "OnGameLaunch", "Ads:inter:applovin:requested",
                              "InHouseAds:clicked:com.x:a.png",
                              "Ads:rwd:applovin:OnRewardedAdLoadFailedEvent_errorCode:-1"}));
    EXPECT_TRUE(log.lines.empty());
}

// The limits are one to four parts. A null list is ignored in silence, while an empty list and one
// of five parts are each refused with a log line, and none of them reaches the queue.
TEST_F(AnalyticsTest, CustomEventsOfNoneOrFiveOrMorePartsAreRefused) {
    initializer->ATTUpdated(TrackingAuthorizationStatus::AUTHORIZED);
    log.lines.clear();
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Ads, nullptr);
    EXPECT_TRUE(log.lines.empty());
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Ads, std::vector<std::string>{});
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Ads, {"a", "b", "c", "d", "e"});
    EXPECT_EQ(ThreadDispatcher::queuedCount(), 0u);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0],
              "Invalid Placement Length\nIt should be greater than 0 and less than 5!");
    // Four parts is the largest list allowed, so this one is queued. It is never run, as no frame
    // follows.
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Ads, {"a", "b", "c", "d"});
    EXPECT_EQ(ThreadDispatcher::queuedCount(), 1u);
}

// The dispatcher catches what an action throws, logs it, sends it as a critical error event and
// carries on. Both actions run in the same frame, so the failure does not delay the one queued
// behind it.
TEST_F(AnalyticsTest, AFailingActionIsLoggedReportedAndTheQueueGoesOn) {
    initializer->ATTUpdated(TrackingAuthorizationStatus::AUTHORIZED);
    bool ranAfter = false;
    ThreadDispatcher::Enqueue([] { throw std::runtime_error("boom"); });
    ThreadDispatcher::Enqueue([&] { ranAfter = true; });
    frame();
    EXPECT_TRUE(ranAfter);
    EXPECT_TRUE(log.contains("Dispatcher : boom"));
    std::vector<nlohmann::json> events = stored();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2]["category"], "error");
    EXPECT_EQ(events[2]["severity"], "critical");
    EXPECT_EQ(events[2]["message"], "Dispatcher : boom");
}

// The first failure comes before the SDK has started and is not made up for afterwards: once
// authorised, only user and OnGameLaunch are recorded.
TEST_F(AnalyticsTest, TheDispatchersErrorEventIsGatedToo) {
    ThreadDispatcher::Enqueue([] { throw std::runtime_error("early"); });
    frame();
    EXPECT_TRUE(log.contains("Dispatcher : early"));
    initializer->ATTUpdated(TrackingAuthorizationStatus::AUTHORIZED);
    EXPECT_EQ(recorded(), (std::vector<std::string>{"user", "OnGameLaunch"}));

    // The SDK running is not enough: with the gate shut the failure is only logged.
    Quillory_GA_API_Initializer::isAuthrizedToSendData = false;
    ThreadDispatcher::Enqueue([] { throw std::runtime_error("shut"); });
    frame();
    EXPECT_TRUE(log.contains("Dispatcher : shut"));
    EXPECT_EQ(recorded(), (std::vector<std::string>{"user", "OnGameLaunch"}));
}

// Four threads queue 500 actions each while the main thread keeps running frames, so adding and
// draining overlap. Each of the 2000 actions must run exactly once.
TEST_F(AnalyticsTest, ActionsQueuedFromOtherThreadsAllRunOnTheMainThread) {
    std::atomic<int> ran{0};
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> offMain{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                ThreadDispatcher::Enqueue([&] {
                    // Only a flag is set here, and it is checked once at the end. It is atomic
                    // because a faulty dispatcher might run the action on another thread.
                    if (std::this_thread::get_id() != mainThread) offMain = true;
                    ++ran;
                });
        });
    // The guard ends the loop if actions are lost, so the test fails on its count instead of
    // hanging.
    for (int guard = 0; ran < 2000 && guard < 1000000; ++guard) frame();
    // Joined before the last frame, so nothing can be queued after it and the queue can be
    // expected to be empty. An action run twice would lift the count above 2000.
    for (auto& t : threads) t.join();
    frame();
    EXPECT_EQ(ran, 2000);
    EXPECT_FALSE(offMain);
    EXPECT_TRUE(ThreadDispatcher::IsQueueEmpty());
}

// Covers a small fraction and a negative whole number, neither of which may be rounded or lose its
// sign.
TEST(Firebase_Events, DecimalFormatReadsTheNumberBack) {
    Firebase_Events fe;
    EXPECT_DOUBLE_EQ(fe.GetValueInDecimalFormat(0.0125), 0.0125);
    EXPECT_DOUBLE_EQ(fe.GetValueInDecimalFormat(-3), -3);
}

}  // namespace
