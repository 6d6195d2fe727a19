// Sixty simulated minutes of the largest level with every cooker, table, waiter and box worker
// bought and nobody at the controls: the helpers alone carry boxes to the cookers and products
// to the tables, and groups keep being served. Only the coin stacks are collected for the
// player (a table calls its next group once its coins are in), three seconds after they
// appear. Every second the books must balance (app::GameInvariants, which the bot's soak uses
// too): every box the truck brought is somewhere or became exactly one product, every pooled
// object is free or has exactly one owner, and no helper has stood still for 30 s while work was
// waiting for it.
#include <map>
#include <set>
#include <sstream>

#include "app/bot/GameInvariants.h"
#include "game/core/ProductPooling_base.h"
#include "game/dining/Customer.h"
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
    const double begin = world->time().time;
    for (int second = 1; second <= 3600; ++second) {
        while (world->time().time < begin + second) {
            collectStacks();
            frame();
        }
        checkBooks();
        if (HasFatalFailure()) return;
        // Groups are served all the time: some leave in every five minutes.
        if (second % 300 == 0) {
            EXPECT_GT(dismissed(), lastWindow)
                << "no group served in minutes " << second / 60 - 5 << " to " << second / 60;
            lastWindow = dismissed();
        }
    }
    EXPECT_GT(dismissed(), 100);
    for (Staff_Base* s : helpers_) EXPECT_GT(s->errandCount(), 100) << world->pathOf(s->object());
    RecordProperty("groupsServed", dismissed());
    RecordProperty("thrownAway", static_cast<int>(bin()->thrownCount()));
}

}  // namespace
