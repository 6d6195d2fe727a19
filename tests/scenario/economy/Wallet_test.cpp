// The wallet of the game scene with a level loaded: the payment step, earning and spending, the
// saved balance, the counter and the next-level hint.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/ui/UIText.h"
#include "game/level/LevelComplete_System.h"
#include "game/level/Tutorial_Manager.h"
#include "tests/scenario/economy/EconomyScene.h"

namespace {

/// A guide path that records what the wallet asks of it.
struct PathRecorder : Tutorial_Manager {
    int shown = 0, hidden = 0;
    bh::Object* drawnTo = nullptr;
    void ActivatePath() override { ++shown; }
    void DeactivatePath() override { ++hidden; }
    void DrawNewPath(bh::Object* target) override { drawnTo = target; }
};

/// Counts error lines while it lives.
struct ErrorLines {
    // The level is set to Error so that lower lines do not reach the sink and count stays a count
    // of errors.
    int count = 0;
    std::string last;
    int sink;
    ErrorLines() {
        bh::Log::setLevel(bh::LogLevel::Error);
        bh::Log::setConsoleOutput(false);
        sink = bh::Log::addSink([this](bh::LogLevel, std::string_view l) {
            ++count;
            last = std::string(l);
        });
    }
    ~ErrorLines() {
        // The sink holds a pointer to this object, so it has to be removed before the object goes.
        // The level is then set to Off, not to whatever it was before.
        bh::Log::removeSink(sink);
        bh::Log::setConsoleOutput(true);
        bh::Log::setLevel(bh::LogLevel::Off);
    }
};

}  // namespace

// Every test starts in level 1 with its first frame already run, so the wallet has loaded its
// balance. The tests then compare three values that can differ: CashAmount in memory, the stored
// "Cash_pref" and the number on the counter. Earning and spending change the first two at once,
// while the counter may take three seconds to follow.
class Wallet : public EconomyScene {
  protected:
    void SetUp() override {
        EconomyScene::SetUp();
        loadInGame(1);
    }
    /// Sets the balance as a restore would (saved, the counter on it).
    void setBalance(int32_t cash) {
        // Writing CashAmount alone neither saves it nor moves the counter, so the two calls below
        // bring both in line. The save has to follow the assignment.
        purse().CashAmount = cash;
        purse().UpdateCashPref();
        purse().Update_Cash_Instantly(cash);
    }
    std::string counterText() const { return purse().Cash_text->text; }
};

TEST_F(Wallet, PaymentStepFollowsTheBandsAndReBandsByTheBalance) {
    struct Step {
        int32_t maxAmount, balance, step;
    };
    // The cost picks the band: up to 100 the step is 1, up to 1000 it is 40, up to 10000 it is
    // 100, up to 100000 it is 500, up to 1000000 it is 5000, and above that 0. If the balance is
    // smaller than the step, the balance picks the band instead: cost 100000 with 499 gives 500
    // first, then 40 from the band of 499.
    const Step cases[] = {
        // The examples of the rule.
        {500, 1000, 40},
        {500, 30, 1},
        {500, 0, 0},
        {5000, 150, 100},
        {5000, 99, 1},  // re-banded by 99, whose step is 1, not 40
        {2000000, 5000000, 0},
        {2000000, 0, 0},
        // Band edges.
        {1, 10, 1},
        {100, 10, 1},
        {101, 1000, 40},
        {1000, 40, 40},
        {1000, 39, 1},
        {1001, 100, 100},
        {10000, 5000, 100},
        {10001, 500, 500},
        {100000, 499, 40},
        {100001, 5000, 5000},
        {1000000, 4999, 100},
        {1000000, 100, 1},
        {1000001, 1000000, 0},
        {0, 100, 0},
        {-40, 100, 0},
        {300, -5, 0},
    };
    for (const Step& c : cases) {
        purse().CashAmount = c.balance;
        EXPECT_EQ(purse().get_deductableAmount(c.maxAmount), c.step)
            << "cost " << c.maxAmount << ", balance " << c.balance;
    }
    // Whatever the cost and balance, a pad never takes more than either.
    for (int32_t cost : {1, 7, 100, 101, 999, 1000, 1001, 12345, 100001, 999999})
        for (int32_t balance : {0, 1, 2, 39, 40, 41, 99, 100, 101, 4999, 5000, 70000}) {
            purse().CashAmount = balance;
            const int32_t step = purse().get_deductableAmount(cost);
            EXPECT_LE(step, std::max(balance, 0)) << cost << " / " << balance;
            EXPECT_LE(step, cost) << cost << " / " << balance;
            // This holds because the costs here lie between 1 and 999999. Above 1000000 the step
            // is 0 even for a full wallet.
            EXPECT_EQ(step > 0, balance > 0) << cost << " / " << balance;
        }
}

TEST_F(Wallet, ASpendTheBalanceDoesNotCoverChangesNothing) {
    struct Spend {
        int32_t balance, amount;
        bool taken;
    };
    const Spend cases[] = {
        {100, 40, true}, {100, 100, true}, {100, 101, false},
        {0, 1, false},   {100, 0, false},  {100, -5, false},
    };
    // Spending the exact balance is allowed and leaves 0; an amount of zero or less is refused
    // like one that is too large.
    for (const Spend& c : cases) {
        for (bool withCallback : {false, true}) {
            setBalance(c.balance);
            std::vector<int32_t> calls;
            bool result = false;
            if (withCallback)
                purse().SubtractCash(c.amount, [&](int32_t taken) { calls.push_back(taken); });
            else
                result = purse().SubtractCash(c.amount);
            const int32_t after = c.taken ? c.balance - c.amount : c.balance;
            const std::string what = std::to_string(c.amount) + " from " +
                                     std::to_string(c.balance) +
                                     (withCallback ? " with a callback" : "");
            EXPECT_EQ(purse().CashAmount, after) << what;
            EXPECT_EQ(stored(), after) << what << ": the store matches the balance";
            // A refused spend still calls back, once and with 0, so a caller can book the reported
            // amount without checking for refusal.
            if (withCallback)
                EXPECT_EQ(calls, std::vector<int32_t>{c.taken ? c.amount : 0})
                    << what << ": one call, with what was taken";
            else
                EXPECT_EQ(result, c.taken) << what;
            EXPECT_EQ(purse().isCounting(), c.taken) << what;
            // Longer than a three-second count, so a count started by this case is over before the
            // next one checks isCounting.
            runFor(3.1);
        }
    }
}

TEST_F(Wallet, EarningsAreNeverNegativeAndStopAtTheLargestBalance) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    setBalance(100);
    {
        // The block ends the error count before the capped earnings below, whose log lines are not
        // part of this check.
        ErrorLines errors;
        purse().AddCash(-5);
        purse().AddCash(-2, 3);
        EXPECT_EQ(errors.count, 2);
    }
    EXPECT_EQ(purse().CashAmount, 100);
    setBalance(kMax - 3);
    purse().AddCash(10);
    EXPECT_EQ(purse().CashAmount, kMax);
    EXPECT_EQ(stored(), kMax);
    setBalance(10);
    // The product is 2^32, which would wrap to 0 in 32 bits and leave the balance at 10. It has to
    // be worked out in a wider type before it is capped.
    purse().AddCash(1 << 20, 1 << 12);
    EXPECT_EQ(purse().CashAmount, kMax);
    // Earning per object books the product at once and leaves the counter where it was.
    setBalance(10);
    runFor(0.1);
    purse().AddCash(5, 3);
    EXPECT_EQ(purse().CashAmount, 25);
    EXPECT_EQ(purse().AmountperCashObj, 5);
    EXPECT_EQ(stored(), 25);
    EXPECT_FALSE(purse().isCounting());
    // Longer than a full count, which shows that the counter stays at 10 while the balance is 25,
    // not that it is merely late.
    runFor(3.5);
    EXPECT_EQ(counterText(), "10");
}

TEST_F(Wallet, TheCounterCountsOverThreeSecondsAndRestartsFromTheBalanceBeforeEachChange) {
    setBalance(0);
    purse().AddCash(300);
    EXPECT_TRUE(purse().isCounting());
    runFor(1.5);
    // 300 over three seconds is 100 a second, so 1.5 s shows about 150, and the tolerance of 4
    // allows 0.04 s of frame rounding.
    EXPECT_NEAR(purse().shownCash(), 150, 4);
    EXPECT_EQ(counterText(), std::to_string(purse().shownCash()));
    runFor(1.35);
    // At 2.85 s the count stands near 285; the next 0.2 s carries it past three seconds to exactly
    // 300.
    EXPECT_LT(purse().shownCash(), 300);
    runFor(0.2);
    EXPECT_EQ(purse().shownCash(), 300);
    EXPECT_FALSE(purse().isCounting());

    // Two quick earnings of 5 from 100: the second count runs from 105 to 110.
    setBalance(100);
    purse().AddCash(5);
    frame();
    EXPECT_EQ(purse().shownCash(), 100);
    // The counter still shows 100 here, but the new count starts from the balance before this
    // earning, 105, so the first 5 is skipped over and not counted up.
    purse().AddCash(5);
    EXPECT_EQ(purse().CashAmount, 110);
    std::vector<int32_t> shown;
    while (purse().isCounting()) {
        frame();
        shown.push_back(purse().shownCash());
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 105) << "it jumps to the balance before the second change";
    EXPECT_EQ(shown.back(), 110);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // The second earning gets a full three seconds of its own, not what was left of the first
    // count.
    EXPECT_NEAR(static_cast<double>(shown.size()) * kFrame, 3.0, 2 * kFrame);
    EXPECT_EQ(counterText(), "110");
}

TEST_F(Wallet, TheNextLevelHintShowsFromTheCompletionCostAndHidesBelowIt) {
    auto* path = world->createObject("Guide", &levelRoot()->object()).addComponent<PathRecorder>();
    auto* pad = world->createObject("CompletionPad", &levelRoot()->object())
                    .addComponent<LevelComplete_System>();
    // The pad is what the guide path is drawn to, so it is set before the balance reaches the
    // cost.
    levelRoot()->levelComplete_System = pad;
    const int32_t cost = levelRoot()->LevelCompleteCost;
    ASSERT_GT(cost, 40);
    setBalance(cost - 1);
    EXPECT_FALSE(stripShown());
    EXPECT_FALSE(purse().isHintShown());
    // This brings the balance exactly to the cost, which is already enough for the hint.
    purse().AddCash(1);
    EXPECT_TRUE(stripShown());
    EXPECT_EQ(panel().Item_Garbage_throw_Text->text, "You can unlock the next level");
    EXPECT_EQ(path->shown, 1);
    EXPECT_EQ(path->drawnTo, &pad->object());
    // A pad's payment that brings the balance below the cost hides it again.
    const int32_t step = purse().get_deductableAmount(cost);
    purse().SubtractCash(step, nullptr);
    EXPECT_LT(purse().CashAmount, cost);
    EXPECT_FALSE(stripShown());
    // At least one, since the path may be told to hide more than once.
    EXPECT_GE(path->hidden, 1);

    // A level without a guide or a completion pad still shows the strip.
    world->destroy(path->object());
    levelRoot()->levelComplete_System = nullptr;
    frame();
    purse().AddCash(cost);
    EXPECT_TRUE(stripShown());
}

TEST_F(Wallet, TheSavedBalanceLoadsAndABrokenOneReadsAsNothing) {
    struct Load {
        const char* name;
        void (*store)();
        int32_t balance;
        bool logged;
    };
    // A missing key keeps the 120 in memory, while a stored 0 replaces it. A negative number or a
    // value of the wrong type becomes 0 and is logged.
    const Load cases[] = {
        {"never stored", [] { bh::PlayerPrefs::DeleteKey("Cash_pref"); }, 120, false},
        {"stored 0", [] { bh::PlayerPrefs::SetInt("Cash_pref", 0); }, 0, false},
        {"stored 75", [] { bh::PlayerPrefs::SetInt("Cash_pref", 75); }, 75, false},
        {"negative", [] { bh::PlayerPrefs::SetInt("Cash_pref", -20); }, 0, true},
        {"a float", [] { bh::PlayerPrefs::SetFloat("Cash_pref", 3.5f); }, 0, true},
        {"a string", [] { bh::PlayerPrefs::SetString("Cash_pref", "lots"); }, 0, true},
    };
    for (const Load& c : cases) {
        c.store();
        ErrorLines errors;
        openInGame(1);
        // Set after opening and before the first frame, because the saved balance is read in that
        // frame and replaces this one if the key exists.
        purse().CashAmount = 120;  // the first game's starting balance
        frame();
        EXPECT_EQ(purse().CashAmount, c.balance) << c.name;
        EXPECT_EQ(purse().shownCash(), c.balance) << c.name << ": shown at once";
        EXPECT_EQ(counterText(), std::to_string(c.balance)) << c.name;
        // A broken value is overwritten with 0. A missing key would read as -1 here, so this also
        // shows that the balance was really written.
        EXPECT_EQ(stored(), c.balance) << c.name << ": saved as loaded";
        EXPECT_EQ(errors.count > 0, c.logged) << c.name << ": " << errors.last;
    }
}

TEST_F(Wallet, AfterTheResetOfTheSavedCashTheNextLevelStartsAtZero) {
    setBalance(200);
    purse().ResetCashPrefs();
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(purse().CashAmount, 200) << "the balance in memory stays";
    EXPECT_EQ(counterText(), "200");
    openInGame(2);
    // The 120 would survive if the reset had deleted the key. It gives way to 0, so the reset
    // stored a real 0, and closing the old level did not write its 200 back.
    purse().CashAmount = 120;
    frame();
    EXPECT_EQ(purse().CashAmount, 0);
}
