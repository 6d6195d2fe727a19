// Coin stacks and the gift stack through real level scenes in the game scene: touched by the
// player's coin pick-up, they burst to the player's head, pay, call the next group and go back
// to their pool.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/core/ProductPooling_Coins.h"
#include "game/level/Tutorial_Manager.h"
#include "tests/scenario/economy/EconomyScene.h"

namespace {

struct CoinTutorial : Tutorial_Manager {
    int picked = 0;
    void Coin_Picked() override { ++picked; }
};

}  // namespace

class CoinStacks : public EconomyScene {
  protected:
    /// Waits for the table's first group to sit, then sends it out as if it had eaten: the table
    /// places the stack of its group's size.
    bh::Object* stackOf(Table_Base& t) {
        if (!waitSeated(t)) return nullptr;
        t.customersDoneEating();
        return t.coinStack();
    }
    bh::Object& head() const { return *ReferenceManager::Instance()->Player_Head_pos; }
};

TEST_F(CoinStacks, TheGiftPaysFiftyOnceAtTheTouchAndIsNotPlacedAgain) {
    openInGame(1);
    auto* tutorial =
        world->createObject("Tutorial", &levelRoot()->object()).addComponent<CoinTutorial>();
    frame();
    away();
    bh::Object* gift = levelRoot()->giftCoinStack.get();
    ASSERT_NE(gift, nullptr) << "a first start places the gift";
    EXPECT_EQ(bh::PlayerPrefs::GetInt("Start_Gift_Coin"), 1);
    ASSERT_EQ(purse().CashAmount, 0);
    const size_t coins = coinsOf(*gift).size();
    ASSERT_GT(coins, 1u);

    touch(*gift);
    ASSERT_TRUE(runUntil([&] { return purse().CashAmount != 0; }, 1));
    EXPECT_EQ(purse().CashAmount, 50);
    EXPECT_EQ(stored(), 50);
    EXPECT_LE(flying(), 1) << "paid at the touch, before the coins fly";
    EXPECT_EQ(bh::PlayerPrefs::GetInt("Start_Gift_Coin"), 0) << "cleared at the touch";
    EXPECT_GE(tutorial->picked, 1);
    // The player stays on the gift while every coin flies to the head: it pays once.
    runFor(3);
    EXPECT_EQ(purse().CashAmount, 50);
    EXPECT_EQ(flying(), 0);
    for (SingleCoinTrigger* c : coinsOf(*gift))
        EXPECT_FALSE(c->object().activeSelf()) << "every coin reached the head";

    // A restart before the level is completed places no gift and keeps the 50.
    openInGame(1);
    frame();
    EXPECT_EQ(levelRoot()->giftCoinStack.get(), nullptr);
    EXPECT_EQ(purse().CashAmount, 50);
}

TEST_F(CoinStacks, AStackBurstsOneCoinAFramePaysItsGroupAndGoesBackToItsPoolReset) {
    std::set<CoinStack_Type> sizes;
    for (uint64_t seed = 1; seed <= 8 && sizes.size() < 3; ++seed) {
        loadInGame(2, seed);
        for (Table_Base* t : tables()) {
            bh::Object* s = stackOf(*t);
            ASSERT_NE(s, nullptr);
            CoinStackTrigger& st = *s->getComponent<CoinStackTrigger>();
            const int group = t->DummyCustomerCount;
            ASSERT_EQ(static_cast<int>(st.coinStack_Type), group - 1);
            if (!sizes.insert(st.coinStack_Type).second) continue;
            const std::vector<SingleCoinTrigger*> coins = coinsOf(*s);
            const int n = static_cast<int>(coins.size());
            const int cash = purse().CashAmount;
            const int called = t->groupsCalled();
            runFor(0.5);

            // The player stands on the stack: every coin is touched in the same step.
            touch(*s);
            ASSERT_TRUE(runUntil([&] { return !st.oneTime; }, 1));
            std::vector<int> launched{flying()};
            while (purse().CashAmount == cash && launched.size() < 100u) {
                frame();
                launched.push_back(flying());
            }
            // n frames of launches, one coin each; the pay in the frame after the last.
            ASSERT_EQ(static_cast<int>(launched.size()), n + 1) << n << " coins";
            for (int i = 0; i <= n; ++i) EXPECT_EQ(launched[i], std::min(i + 1, n)) << i;
            EXPECT_EQ(purse().CashAmount - cash, 5 * group) << "once, 5 per customer";
            EXPECT_EQ(t->groupsCalled(), called + 1) << "the next group, in the same frame";
            EXPECT_EQ(t->coinStack(), nullptr);
            away();

            // Five seconds later it goes back to its pool, one coin reset a frame.
            ProductPooling_Coins& pool =
                *PoolingManager::Instance()->coinPoolFor(st.coinStack_Type);
            auto pooled = [&] {
                return std::count(pool.Free_Pool.begin(), pool.Free_Pool.end(), s) == 1;
            };
            runFor(CoinStackTrigger::kRecycleSeconds - 0.1);
            EXPECT_FALSE(pooled());
            EXPECT_EQ(purse().CashAmount - cash, 5 * group) << "still paid once";
            ASSERT_TRUE(runUntil(pooled, 0.2 + n * kFrame));
            EXPECT_TRUE(st.oneTime);
            EXPECT_FALSE(s->activeSelf());
            for (SingleCoinTrigger* c : coins) {
                bh::Object& o = c->object();
                EXPECT_TRUE(o.activeSelf());
                EXPECT_EQ(o.localPosition, c->defualtPos);
                EXPECT_EQ(o.localRotation, bh::Quat::identity());
                EXPECT_EQ(o.localScale, bh::Vec3::one());
                EXPECT_FALSE(c->getComponent<bh::Rigidbody>()->isKinematic);
                EXPECT_TRUE(c->getComponent<bh::Collider>()->enabled());
                EXPECT_FALSE(c->isFlying());
                EXPECT_EQ(c->target.get(), nullptr);
            }
        }
    }
    EXPECT_EQ(sizes.size(), 3u) << "groups of 1, 2 and 3 came up";
}

TEST_F(CoinStacks, EachLaunchEndsThreeOrFourAboveTheHeadWithinFiveOfTheTouchedCoin) {
    loadInGame(2);
    std::map<int, int> rises;
    for (Table_Base* t : tables()) {
        bh::Object* s = stackOf(*t);
        ASSERT_NE(s, nullptr);
        std::vector<SingleCoinTrigger*> coins = coinsOf(*s);
        // The last coin is touched: it waits in place until its own launch.
        SingleCoinTrigger& touched = *coins.back();
        const bh::Vec3 p = touched.object().position();
        touched.OnTriggerEnter(picker());
        touched.OnTriggerEnter(picker());  // a second touch starts nothing
        std::set<SingleCoinTrigger*> ended;
        ASSERT_TRUE(runUntil(
            [&] {
                for (SingleCoinTrigger* c : coins)
                    if (c->target && ended.insert(c).second) {
                        // The launch has just ended here; homing starts in the next frame.
                        const bh::Vec3 end = c->object().position();
                        const float rise = end.y - head().position().y;
                        EXPECT_LE(std::hypot(end.x - p.x, end.z - p.z), 5.0f + 1e-4f);
                        EXPECT_TRUE(std::fabs(rise - 3) < 1e-3f || std::fabs(rise - 4) < 1e-3f)
                            << rise;
                        ++rises[static_cast<int>(std::lround(rise))];
                    }
                return ended.size() == coins.size();
            },
            3));
    }
    EXPECT_GT(rises[3], 0);
    EXPECT_GT(rises[4], 0);
}

TEST_F(CoinStacks, ACoinWithoutItsStackOrItsTargetStaysPut) {
    loadInGame(2);
    bh::Object& loose = world->createObject("LooseCoin", &levelRoot()->object());
    loose.setPosition({3, 1, 3});
    auto* coin = loose.addComponent<SingleCoinTrigger>();
    frame();
    coin->OnTriggerEnter(picker());  // logged, nothing happens
    frame();
    EXPECT_EQ(loose.position(), (bh::Vec3{3, 1, 3}));
    bh::Object& target = world->createObject("Target", &levelRoot()->object());
    target.setPosition({3, 1, 30});
    coin->settarget(&target);
    frame();
    const bh::Vec3 half = loose.position();
    EXPECT_GT(half.z, 3);
    world->destroy(target);
    runFor(1);
    EXPECT_EQ(loose.position(), half) << "its target gone, it stops where it is";
    EXPECT_TRUE(loose.activeSelf());
}
