// Sixty simulated minutes of the largest level with every cooker, table, waiter and box worker
// bought and nobody at the controls: the helpers alone carry boxes to the cookers and products
// to the tables, and groups keep being served. Only the coin stacks are collected for the
// player (a table calls its next group once its coins are in), three seconds after they
// appear. Every second the books must balance (app::GameInvariants, which the bot's soak uses
// too): every box the truck brought is somewhere or became exactly one product, every pooled
// object is free or has exactly one owner, and no helper has stood still for 30 s while work was
// waiting for it. Past the first half hour, every pool is at its peak: the second half makes no
// pooled object (its frames allocate nothing for them), and the coin pools never grow at all,
// their stacks made with the level for every table that seats a group of their size.
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "app/bot/GameInvariants.h"
#include "game/core/PoolingManager.h"
#include "game/core/ProductPooling_base.h"
#include "game/dining/Customer.h"
#include "game/dining/CustomerManager.h"
#include "tests/scenario/staff/StaffScene.h"

namespace {

class StaffedLevel : public StaffScene {
  protected:
    void collectStacks() {
        const double now = world->time().time;
        for (Table_Base* t : tables_) {
            if (!t->coinStack()) {
                stackSince_[t] = -1;
                continue;
            }
            if (stackSince_[t] < 0) stackSince_[t] = now;
            if (now - stackSince_[t] > 3) collect(*t);
        }
    }

    /// The books every second: the checks the bot's soak makes too (boxes conserved, pooled
    /// objects owned once, helpers never idle while work waits for them, here within 30 s).
    void checkBooks() {
        app::GameInvariants books(*world);
        ASSERT_EQ(books.boxes(), "") << where();
        ASSERT_EQ(books.pools(), "") << where();
        ASSERT_EQ(books.helpers(30), "") << where();
    }

    std::string where() const {
        std::ostringstream o;
        o << "at " << world->time().time << " s";
        return o.str();
    }

    /// Objects made so far by each item pool, each coin pool and the customer pool.
    std::vector<int> poolsMade() const {
        std::vector<int> made;
        PoolingManager& pools = *PoolingManager::Instance();
        for (const PoolingData& d : pools.poolingDatas)
            made.push_back(d.productPooling_Base->createdCount());
        for (CoinStack_Type t : kSizes) made.push_back(pools.coinPoolFor(t)->createdCount());
        made.push_back(customers().createdCount());
        return made;
    }
    static constexpr CoinStack_Type kSizes[] = {CoinStack_Type::Small, CoinStack_Type::Medium,
                                                CoinStack_Type::Large};

    std::vector<Table_Base*> tables_;
    std::vector<Staff_Base*> helpers_;
    std::map<Table_Base*, double> stackSince_;
};

TEST_F(StaffedLevel, SixtyMinutesOfTheLargestLevelRunByItsHelpers) {
    start(5, {}, 13);
    wallet();
    tables_ = tables();
    helpers_ = helpers();
    ASSERT_EQ(tables_.size(), 6u);
    ASSERT_EQ(helpers_.size(), 3u);
    auto dismissed = [&] {
        int n = 0;
        for (Table_Base* t : tables_) n += t->groupsDismissed();
        return n;
    };
    int lastWindow = dismissed();
    // One stack of each size a table's group can have (1 to seats - 1, at most 3), per table.
    for (int k = 1; k <= 3; ++k) {
        int seating = 0;
        for (Table_Base* t : tables_) seating += t->largestGroup() >= k;
        EXPECT_EQ(PoolingManager::Instance()->coinPoolFor(kSizes[k - 1])->createdCount(), seating)
            << "coin stacks of a group of " << k;
    }
    const std::vector<int> madeAtLoad = poolsMade();
    std::vector<int> madeAtHalf;
    const double begin = world->time().time;
    for (int second = 1; second <= 3600; ++second) {
        while (world->time().time < begin + second) {
            collectStacks();
            frame();
        }
        checkBooks();
        if (HasFatalFailure()) return;
        if (second == 1800) madeAtHalf = poolsMade();
        // Groups are served all the time: some leave in every five minutes.
        if (second % 300 == 0) {
            EXPECT_GT(dismissed(), lastWindow)
                << "no group served in minutes " << second / 60 - 5 << " to " << second / 60;
            lastWindow = dismissed();
        }
    }
    EXPECT_GT(dismissed(), 100);
    const std::vector<int> madeAtEnd = poolsMade();
    EXPECT_EQ(madeAtEnd, madeAtHalf) << "a pool grew in the second half hour";
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(madeAtEnd[madeAtEnd.size() - 4 + k], madeAtLoad[madeAtLoad.size() - 4 + k])
            << "coin stacks of a group of " << k + 1 << " made after the level's load";
    for (Staff_Base* s : helpers_) EXPECT_GT(s->errandCount(), 100) << world->pathOf(s->object());
    RecordProperty("groupsServed", dismissed());
    RecordProperty("thrownAway", static_cast<int>(bin()->thrownCount()));
}

}  // namespace
