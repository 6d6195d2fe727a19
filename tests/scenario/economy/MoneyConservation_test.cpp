// Thirty simulated minutes of level 2 in the game scene with a scripted player who serves every
// table, collects every coin stack by walking onto it, picks the gift and now and then pays a pad
// step by step: no cash is made or lost on the way, and the stored "Cash_pref" is the balance
// after every frame.
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "tests/scenario/economy/EconomyScene.h"

namespace {

class MoneyConservation : public EconomyScene {
  protected:
    enum class Leg { Pick, Load, Serve, Collect };

    /// One step of the scripted player, run before every frame.
    void script() {
        const double now = world->time().time;
        ItemReciver_InPlayer& s = *stack();
        switch (leg_) {
            case Leg::Pick: {
                // Coins first: a stack that has waited a second is walked onto.
                for (Table_Base* t : tables_) {
                    bh::Object* coins = t->coinStack();
                    CoinStackTrigger* c = coins ? coins->getComponent<CoinStackTrigger>() : nullptr;
                    if (c && c->oneTime && now - since(*t, now) > 1) {
                        collecting_ = c;
                        touch(*coins);
                        leg_ = Leg::Collect;
                        legStart_ = now;
                        return;
                    }
                }
                target_ = nullptr;
                if (!serving_) break;
                for (const bh::Ref<Order_UI_Manager>& r : queue().orders)
                    if (r && r->HasOpenLine()) {
                        target_ = r->table_Base.get();
                        break;
                    }
                if (!target_) break;
                away();
                int room = s.CurrentRecievingCapacity - s.curently_Product_In_Player;
                for (const Order& line : order(*target_).orders)
                    for (int i = carried(line.rawMaterial); i < line.Quantity && room > 0; ++i) {
                        if (!s.AddProtuctInPlayer(*trayFor(line.rawMaterial), nullptr)) break;
                        --room;
                    }
                leg_ = Leg::Load;
                legStart_ = now;
                break;
            }
            case Leg::Load:
                if (s.inFlightCount() == 0) {
                    standAt(*target_);
                    leg_ = Leg::Serve;
                    legStart_ = now;
                }
                break;
            case Leg::Serve: {
                bool done = !order(*target_).HasOpenLine() || s.curently_Product_In_Player == 0;
                if ((done && zone(*target_).arrivingCount() == 0) || now - legStart_ > 10) {
                    away();
                    leg_ = Leg::Pick;
                }
                break;
            }
            case Leg::Collect:
                if (!collecting_->oneTime) {
                    // The touch started the burst: the stack's group will be paid.
                    customersPaid_ += static_cast<int>(collecting_->coinStack_Type) + 1;
                    away();
                    leg_ = Leg::Pick;
                } else {
                    ASSERT_LT(now - legStart_, 1) << "standing on a stack collects it";
                }
                break;
        }
    }

    /// A pad with `padCost_` left, paid one step every seventh frame during ten seconds of
    /// every ninety; and now and then a spend the balance does not cover.
    void spend() {
        const double now = world->time().time;
        GameplayCurrency& w = purse();
        if (padCost_ == 0) padCost_ = 250;  // the next pad
        if (++spendFrame_ % 7 == 0 && std::fmod(now, 90.0) < 10) {
            const int32_t step = w.get_deductableAmount(padCost_);
            if (step > 0)
                w.SubtractCash(step, [&](int32_t taken) {
                    spent_ += taken;
                    padCost_ -= taken;
                    ASSERT_EQ(taken, step);
                });
        }
        if (spendFrame_ % 1800 == 0) {
            const int32_t before = w.CashAmount;
            ASSERT_FALSE(w.SubtractCash(before + 1));
            ASSERT_EQ(w.CashAmount, before);
        }
    }

    /// The books, after every frame.
    void check() {
        GameplayCurrency& w = purse();
        ASSERT_GE(w.CashAmount, 0);
        ASSERT_EQ(stored(), w.CashAmount) << where();
        if (!giftPaid_ && bh::PlayerPrefs::GetInt("Start_Gift_Coin") == 0) {
            giftPaid_ = true;
            gifts_ += 50;
        }
    }

    double since(Table_Base& t, double now) {
        auto [it, fresh] = stackSince_.emplace(&t, now);
        if (!t.coinStack()) stackSince_.erase(it);
        return fresh ? now : it->second;
    }
    void forget() {
        for (auto it = stackSince_.begin(); it != stackSince_.end();)
            it = it->first->coinStack() ? std::next(it) : stackSince_.erase(it);
    }

    std::string where() const {
        std::ostringstream o;
        o << "at " << world->time().time << " s: balance " << purse().CashAmount << ", start "
          << start_ << ", customers paid " << customersPaid_ << ", gifts " << gifts_ << ", spent "
          << spent_;
        return o.str();
    }

    Leg leg_ = Leg::Pick;
    double legStart_ = 0;
    Table_Base* target_ = nullptr;
    CoinStackTrigger* collecting_ = nullptr;
    bool serving_ = true;
    bool giftPaid_ = false;
    std::vector<Table_Base*> tables_;
    std::map<Table_Base*, double> stackSince_;
    int32_t start_ = 0, padCost_ = 0;
    long long customersPaid_ = 0, gifts_ = 0, spent_ = 0;
    long spendFrame_ = 0;
};

}  // namespace

TEST_F(MoneyConservation, ThirtyMinutesOfLevel2BookEveryCoinOnce) {
    openInGame(2, 5);
    start_ = 30;
    purse().CashAmount = start_;  // the first game's starting balance
    frame();
    parkTruck();
    tables_ = tables();
    ASSERT_EQ(tables_.size(), 3u);
    padCost_ = levelRoot()->LevelCompleteCost;
    ASSERT_EQ(purse().CashAmount, start_);
    ASSERT_EQ(stored(), start_);

    // The gift first, then the restaurant.
    bh::Object* gift = levelRoot()->giftCoinStack.get();
    ASSERT_NE(gift, nullptr);
    touch(*gift);
    auto play = [&](double until, bool spending) {
        while (world->time().time < until) {
            script();
            if (spending) spend();
            frame();
            forget();
            check();
            if (HasFatalFailure()) return;
        }
    };
    play(30 * 60, true);
    if (HasFatalFailure()) return;
    // Nothing more is served or spent; the stacks still out are collected and paid.
    serving_ = false;
    play(world->time().time + 60, false);
    if (HasFatalFailure()) return;

    EXPECT_TRUE(giftPaid_);
    EXPECT_GT(customersPaid_, 60) << where();
    EXPECT_GT(spent_, 1000) << where();
    EXPECT_EQ(purse().CashAmount, start_ + 5 * customersPaid_ + gifts_ - spent_) << where();
    EXPECT_EQ(purse().shownCash(), purse().CashAmount) << "the counter ends on the balance";
    EXPECT_EQ(flying(), 0);
}
