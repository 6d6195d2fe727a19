// The ping loop on a fake clock and a scripted probe; the rate-us pop-up's rules; and the boot
// scene's overlay: the internet warning shown and cleared once, a second overlay that removes
// itself, the device figures from a memory report of the test's own.
#include <gtest/gtest.h>

#include <deque>

#include "engine/anim/Animator.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/DeviceMemory.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "publisher/boot/DeviceInfo.h"
#include "publisher/boot/PingLoop.h"
#include "publisher/boot/QL_ButtonClickAnimation.h"
#include "publisher/boot/QL_InternetConnectionPanel.h"
#include "publisher/boot/QL_PingResponce.h"
#include "publisher/boot/QL_PresistanceUIManager.h"
#include "publisher/boot/QL_Profile.h"
#include "publisher/boot/QL_RateUs.h"
#include "publisher/boot/QL_WarningManager.h"
#include "publisher/boot/ramInfo.h"
#include "sdk/rateus/RateGamePopup.h"
#include "sdk/rateus/RateGamePopupView.h"
#include "tests/publisher/BootWorld.h"

namespace {

using bhtest::BootWorld;
const std::string kNoServerHere = "https://127.0.0.1:1/AdsNetworkData.json";

/// Answers as scripted: each echo takes the next step ("answer after s seconds with m ms",
/// "never", "fail").
class ScriptedPingProbe : public bh::PingProbe {
  public:
    // With the defaults a step answers at the first poll after the send, with a time of 0 ms.
    struct Step {
        double after = 0;  // seconds after the send; < 0: never answers
        double ms = 0;
        bool fail = false;
    };
    // The clock is held by reference, so advancing the test's own variable moves the probe
    // together with the loop. That variable must outlive the probe.
    ScriptedPingProbe(double& clock, std::deque<Step> steps)
        : clock_(clock), steps_(std::move(steps)) {}
    void start(const std::string& address) override {
        addresses.push_back(address);
        // Once the script has run out, further echoes get a step of -1 and stay unanswered, so a
        // case needs to list just the echoes it cares about.
        current_ = steps_.empty() ? Step{-1} : steps_.front();
        if (!steps_.empty()) steps_.pop_front();
        sentAt_ = clock_;
        // A refusal is already visible at the first poll, while an answer has to wait for the
        // clock.
        status_ = current_.fail ? Status::Failed : Status::Waiting;
    }
    Status poll() override {
        // The status changes only when polled, so an answer due between two polls is seen at the
        // later one.
        if (status_ == Status::Waiting && current_.after >= 0 && clock_ - sentAt_ >= current_.after)
            status_ = Status::Answered;
        return status_;
    }
    void cancel() override { status_ = Status::Idle; }
    double milliseconds() const override { return current_.ms; }
    std::string error() const override { return current_.fail ? "no route" : ""; }
    std::vector<std::string> addresses;

  private:
    double& clock_;
    std::deque<Step> steps_;
    Step current_;
    double sentAt_ = 0;
    Status status_ = Status::Idle;
};

TEST(PingLoop, AnswersTimeOutsAndRecoveryOnAFakeClock) {
    // Each case: the probe's script, then (time, expected ping, expected state) checkpoints.
    struct Check {
        double at;
        int ping;
        QL::PingLoop::State state;
    };
    using S = QL::PingLoop::State;
    // The loop gives an echo 5 s and rests 5 s after its outcome. In the first case the answer at
    // 0.03 s puts the next echo just after 5.03 s, so 5.0 is still resting and 5.1 is waiting. In
    // the second the time-out falls at about 5 s, the next echo at about 10 s and its answer half
    // a second later. The last result stands while a new echo is out. A time of 0.2 ms reads as 1,
    // because 0 means that nothing has been measured.
    struct Case {
        const char* name;
        std::deque<ScriptedPingProbe::Step> script;
        std::vector<Check> checks;
    } cases[] = {
        {"answered in 30 ms, measured again 5 s later",
         {{0.03, 30}, {0.5, 42}},
         {{0.0, 0, S::Waiting},
          {0.05, 30, S::Resting},
          {5.0, 30, S::Resting},
          {5.1, 30, S::Waiting},
          {5.6, 42, S::Resting}}},
        {"a time-out gives 9999, and the loop tries again 5 s later and recovers",
         {{-1}, {0.5, 12}},
         {{4.9, 0, S::Waiting},
          {5.1, 9999, S::Resting},
          {9.9, 9999, S::Resting},
          {10.2, 9999, S::Waiting},
          {10.6, 12, S::Resting}}},
        {"a refusal at once counts as no answer and is retried",
         {{0, 0, true}, {0.5, 7}},
         {{0.0, 9999, S::Resting}, {5.1, 9999, S::Waiting}, {5.6, 7, S::Resting}}},
        {"an answer under a millisecond still reads as measured",
         {{0.0, 0.2}},
         {{0.0, 1, S::Resting}}},
    };
    for (const Case& c : cases) {
        double now = 100;  // monotonic seconds; not 0, as a real clock is not
        ScriptedPingProbe probe(now, c.script);
        QL::PingLoop loop(probe, [&now] { return now; });
        loop.restart("127.0.0.1");
        const double start = now;
        for (const Check& k : c.checks) {
            // Adding 0.01 repeatedly gathers rounding error; the small margin avoids an extra step
            // when now ends a hair below the checkpoint.
            while (now < start + k.at - 1e-9) {
                now += 0.01;
                loop.update();
            }
            // Needed for checkpoints at 0.0, where the loop above does not run and the probe would
            // not yet have been polled.
            loop.update();
            EXPECT_EQ(loop.ping(), k.ping) << c.name << " at " << k.at;
            EXPECT_EQ(loop.state(), k.state) << c.name << " at " << k.at;
        }
        // Retries must go to the same address as the first echo.
        for (const std::string& a : probe.addresses) EXPECT_EQ(a, "127.0.0.1");
    }
}

TEST(PingLoop, AnEmptyAddressMeasuresNothing) {
    double now = 0;
    ScriptedPingProbe probe(now, {});
    QL::PingLoop loop(probe, [&now] { return now; });
    loop.restart("");
    // A minute is far beyond both the time-out and the rest, so a loop that had sent anything
    // would show 9999 by now instead of 0.
    now = 60;
    loop.update();
    EXPECT_EQ(loop.state(), QL::PingLoop::State::Unconfigured);
    EXPECT_EQ(loop.ping(), 0);
    EXPECT_TRUE(probe.addresses.empty());
}

TEST(RateGamePopup, ShowsAfterEnoughEventsUntilRatedOrDeclined) {
    bh::Context context;
    bh::World world(context);
    bh::PlayerPrefs::DeleteAll();
    using A = sdk::RateGamePopup::Answer;
    // The pop-up is due at the third event. Closed without an answer, it returns at the next one,
    // so 4 events give 2 showings. After "later" the count starts again, so 9 events show it at 3,
    // 6 and 9. "Rated" and "never" end it, so 12 events give a single showing.
    struct Case {
        const char* name;
        std::vector<A> answers;  // the player's answer each time it shows
        int events;
        int expectShown;
    } cases[] = {
        {"not before the third event", {}, 2, 0},
        {"closed without an answer: shown again at the next event", {A::None, A::None}, 4, 2},
        {"later: again three events on", {A::Later, A::Later}, 9, 3},
        {"rated: never again", {A::Rated}, 12, 1},
        {"no thanks: never again", {A::Never}, 12, 1},
    };
    for (const Case& c : cases) {
        // One pop-up object serves each case in turn. Clearing the preferences makes it forget
        // earlier events and answers, but its number of showings runs on, which is why the count
        // before the case is subtracted below.
        bh::PlayerPrefs::DeleteAll();
        auto& popup = world.system<sdk::RateGamePopup>();
        const int before = popup.timesShown();
        size_t next = 0;
        int closed = 0;
        for (int i = 0; i < c.events; ++i) {
            popup.IncreaseCustomEvents();
            // The callback refers to a local of this loop, which is sound because the answer is
            // given, and the pop-up closed, in the same iteration.
            if (popup.ShowIfConditionsMet([&closed] { ++closed; }))
                popup.Respond(next < c.answers.size() ? c.answers[next++] : A::Later);
        }
        EXPECT_EQ(popup.timesShown() - before, c.expectShown) << c.name;
        EXPECT_EQ(closed, c.expectShown) << c.name << ": one close callback per show";
        EXPECT_FALSE(popup.showing());
    }
}

// Logging is switched off for each test and put back to errors afterwards, since the level is
// shared by the whole process.
class Overlay : public ::testing::Test {
  protected:
    void SetUp() override { bh::Log::setLevel(bh::LogLevel::Off); }
    void TearDown() override { bh::Log::setLevel(bh::LogLevel::Error); }
    bhtest::TempFolder data;
};

TEST_F(Overlay, TheInternetWarningShowsOfflineAndClearsOnceWithOnePrompt) {
    using namespace PresistanceCanvas;
    BootWorld boot(data);
    boot.open(BootWorld::Setup().url(kNoServerHere).before([](bh::World& w) {
        // Set before the first frame, so the panel's first check already finds the device offline.
        w.system<bh::NetworkReachability>().script(false);
    }));
    boot.frame();
    QL_InternetConnectionPanel* net = QL_InternetConnectionPanel::Instance.get();
    QL_WarningManager* warnings = QL_WarningManager::Instance.get();
    ASSERT_NE(net, nullptr);
    ASSERT_NE(warnings, nullptr);
    EXPECT_TRUE(net->isShowing) << "offline at start: the warning shows at the first check";
    EXPECT_TRUE(net->InternetWarningpanel_WithOk_button->activeInHierarchy());
    EXPECT_EQ(net->period(), 15);

    // OK while still offline: the checking indicator, then the warning again 1.5 s later.
    ASSERT_TRUE(net->OkButton->press());
    EXPECT_TRUE(net->checking());
    // Just over the 1.5 s that the check after OK takes, so its outcome is in.
    boot.runFor(1.6);
    EXPECT_FALSE(net->checking());
    EXPECT_TRUE(net->isShowing);
    EXPECT_EQ(warnings->promptCount(), 0);

    // The periodic check leaves the warning up meanwhile, even once the internet is back.
    boot.world->system<bh::NetworkReachability>().script(true);
    // Longer than the 15 s period, so at least one periodic check runs with the internet back and
    // the warning still up. Pressing OK is what clears it.
    boot.runFor(16);
    EXPECT_TRUE(net->isShowing);
    EXPECT_TRUE(net->InternetWarningpanel_WithOk_button->activeInHierarchy());

    ASSERT_TRUE(net->OkButton->press());
    boot.runFor(1.6);
    EXPECT_FALSE(net->isShowing);
    EXPECT_FALSE(net->InternetWarningpanel_WithOk_button->activeInHierarchy());
    // The prompt is tied to the warning being cleared, so it is counted once here and not at the
    // failed attempt above.
    EXPECT_EQ(warnings->promptCount(), 1);
    EXPECT_EQ(warnings->PromptMsgTxt->text, "Connected To Internet");
    EXPECT_TRUE(warnings->promptShowing());
    boot.runFor(31);  // two more periodic checks, online: no second prompt
    EXPECT_EQ(warnings->promptCount(), 1);
    EXPECT_FALSE(warnings->promptShowing()) << "the prompt goes after a short while";

    // A period of 0 or less would check every frame: it is at least a second.
    for (double asked : {0.0, -5.0, 0.2}) {
        const int before = net->checkCount();
        net->checkInternetConnectionAtINterval(asked);
        EXPECT_EQ(net->period(), 1.0) << asked;
        boot.runFor(2.05);
        // In 2.05 s the checks fall at 0, 1 and 2 seconds, which makes three. The extra 0.05 keeps
        // rounding of the frame times from losing the last one.
        EXPECT_EQ(net->checkCount() - before, 3) << asked << ": at once, then once a second";
    }
}

TEST_F(Overlay, TheRateUsWrapperShowsThePopUpAfterThreeEventsAndHearsItClose) {
    BootWorld boot(data);
    boot.open(BootWorld::Setup().url(kNoServerHere));
    boot.frame();
    auto* rate = boot.world->findFirstObjectOfType<QL_RateUs>();
    auto* view = boot.world->findFirstObjectOfType<sdk::RateGamePopupView>();
    ASSERT_NE(rate, nullptr);
    ASSERT_NE(view, nullptr);
    bhtest::AllLogLines log;
    // The wrapper is told of events and nothing else: it asks the pop-up itself whether it is due,
    // a step the RateGamePopup test makes by hand.
    for (int i = 0; i < 2; ++i) rate->IncreaseCustomEvents();
    boot.frame();
    EXPECT_FALSE(view->Panel->activeInHierarchy());
    rate->IncreaseCustomEvents();
    boot.frame();
    EXPECT_TRUE(view->Panel->activeInHierarchy()) << "the third event shows the pop-up";
    ASSERT_TRUE(view->LaterButton->press());
    boot.frame();
    EXPECT_FALSE(view->Panel->activeInHierarchy());
    EXPECT_TRUE(log.contains("Popup Closed -> Resume Game"));
    // "Later" has just been answered, so by the rules three more events would be needed; the
    // forced showing passes over them.
    QL_RateUs::ForceShowPopup();
    boot.frame();
    EXPECT_TRUE(view->Panel->activeInHierarchy()) << "forced, whatever the rules";
}

TEST(HeldRecords, StartAsTheirOwnersMadeThem) {
    ramInfo ram;
    EXPECT_EQ(ram.remainingRam, 2000);
    EXPECT_EQ(ram.Ram, 2000);
    QL_Profile profile;
    EXPECT_TRUE(profile.root.empty());
    // Adds a value-initialised element, so the empty string checked next is the one the record
    // type itself starts with.
    profile.root.push_back({});
    EXPECT_TRUE(profile.root.front().SECRET_KEY.empty());
}

TEST(QL_ButtonClickAnimation, ShrinksWhileHeldAndStopsItsAnimator) {
    bh::Context context;
    bh::World world(context);
    bh::Object& button = world.createObject("Button");
    auto* animator = button.addComponent<bh::Animator>();
    auto* press = button.addComponent<PresistanceCanvas::QL_ButtonClickAnimation>();
    // The test does not set the animator reference; the component must have found it by the end of
    // this tick.
    world.tick(1.0 / 60);
    EXPECT_EQ(press->animator.get(), animator) << "found on the same object";
    press->OnPointerDown();
    EXPECT_FLOAT_EQ(button.localScale.x, 0.9f);
    EXPECT_FALSE(animator->enabled());
    press->OnPointerUp();
    EXPECT_FLOAT_EQ(button.localScale.y, 1.0f);
    EXPECT_TRUE(animator->enabled());
}

TEST_F(Overlay, ASecondOverlayRemovesItselfAndTheFirstStays) {
    using namespace PresistanceCanvas;
    BootWorld boot(data);
    boot.open(BootWorld::Setup().url(kNoServerHere));
    boot.frame();
    QL_PresistanceUIManager* first = QL_PresistanceUIManager::Instance.get();
    QL_WarningManager* warnings = QL_WarningManager::Instance.get();
    ASSERT_NE(first, nullptr);
    // Additive loading keeps the first overlay's scene in place, so the second overlay starts up
    // beside a live first one.
    auto again = boot.world->system<bh::SceneManager>().loadScene(0, bh::LoadMode::Additive);
    ASSERT_TRUE(again.ok()) << again.error();
    // Two frames leave time for the second overlay to start and for its removal to take effect
    // before the objects are counted.
    boot.frame();
    boot.frame();
    EXPECT_EQ(QL_PresistanceUIManager::Instance.get(), first);
    EXPECT_EQ(QL_WarningManager::Instance.get(), warnings) << "the first one keeps the place";
    EXPECT_EQ(boot.world->findObjectsOfType<QL_PresistanceUIManager>(true).size(), 1u);
    // Using the warning after the removal shows that the surviving manager still has its own text
    // and button, and that the second one took nothing with it.
    warnings->ShowWarningWithOkButton("Low storage");
    EXPECT_TRUE(warnings->warningShowing());
    EXPECT_EQ(warnings->WarningMessageTxt->text, "Low storage");
    ASSERT_TRUE(warnings->OkBtn->press());
    EXPECT_FALSE(warnings->warningShowing());
}

TEST_F(Overlay, DeviceFiguresComeFromTheMemoryReportOnceAndTheRewardedRuleReadsThePing) {
    // The three figures differ, so a value read from the wrong line of the report would be
    // noticed.
    data.write("meminfo", "MemTotal: 1500000 kB\nMemFree: 200000 kB\nMemAvailable: 700000 kB\n");
    BootWorld boot(data);
    boot.open(BootWorld::Setup().url(kNoServerHere).before([this](bh::World& w) {
        // The path has to be set before the first frame, because the report is read once at the
        // start.
        w.system<bh::DeviceMemory>().reportPath = (data.path() / "meminfo").string();
    }));
    boot.frame();
    DeviceInfo* info = DeviceInfo::Instance();
    EXPECT_EQ(info->getTotalRam(), 1500000);
    EXPECT_EQ(info->getFreeMemory(), 200000);
    EXPECT_EQ(info->getMemoryAvalible(), 700000);
    // A much smaller total is written afterwards; if the report were read again, 1 would replace
    // 1500000.
    data.write("meminfo", "MemTotal: 1 kB\n");
    boot.runFor(0.5);
    EXPECT_EQ(info->getTotalRam(), 1500000) << "read once at start";
    EXPECT_EQ(info->finalString, "RAM T: 1500000,Free_RAM: 200000,Ramin_RAM: 700000,Ping:0");

    // The limit is strict: 49 passes and 50 does not. A ping of 0, not yet measured, counts as
    // fine, while the 9999 of a time-out does not.
    struct Case {
        int ping;
        bool fine;
    } cases[] = {{0, true}, {30, true}, {49, true}, {50, false}, {9999, false}};
    for (const Case& c : cases) {
        // The ping is static, so the rule can be tested by writing it directly, without waiting
        // for the loop.
        QL_PingResponce::ping = c.ping;
        EXPECT_EQ(QL_PingResponce::IsPineFine(), c.fine) << c.ping;
    }
    // Static state outlives the test, so it is put back to 0 for the tests that follow.
    QL_PingResponce::ping = 0;
}

TEST_F(Overlay, ThePingWatchOfTheBootSceneEchoesTheConfiguredAddressOnly) {
    BootWorld boot(data);
    boot.open(BootWorld::Setup().url(kNoServerHere).before([](bh::World& w) {
        // The address comes from the options and has to be there before the ping watch reads it.
        w.system<QL::PublisherOptions>().pingAddress = "127.0.0.1";
    }));
    QL_PingResponce* p = QL_PingResponce::Instance.get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->address(), "127.0.0.1");
    // No scripted probe is used here, so the answer arrives in its own time and the test waits up
    // to 10 seconds for it.
    ASSERT_TRUE(boot.runUntil([p] { return p->loop().answers() > 0; }, 10));
    EXPECT_GT(QL_PingResponce::ping, 0);
    // Together the two bounds leave out both special values: 0 for nothing measured and 9999 for
    // no answer.
    EXPECT_LT(QL_PingResponce::ping, 9999);
    QL_PingResponce::ping = 0;
}

}  // namespace
