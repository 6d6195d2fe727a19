/*
 * Turns the state of the dining room into errands: each call looks at the gift stack, then at each
 * active table, and appends what can be done there now, scored to rank against other offers.
 * Nothing is remembered between calls. What lives on is each errand's stay test, which holds
 * handles to the parts it reads.
 */
#include "app/bot/BotDining.h"

#include <algorithm>

#include "app/bot/BotLevel.h"
#include "engine/core/Object.h"
#include "game/dining/Order.h"
#include "game/dining/Order_Management_System.h"
#include "game/dining/Order_UI_Manager.h"
#include "game/dining/ProductDeliver_AtTable.h"
#include "game/dining/Table_Base.h"
#include "game/economy/CoinStackTrigger.h"
#include "game/economy/Start_Gift_Coin_Stack.h"
#include "game/level/Level_Base.h"

namespace app {

void BotDining::offer(const BotLevel& level, std::vector<BotErrand>& out) {
    // The start gift, first of all.
    if (bh::Object* gift = level.root() ? level.root()->giftCoinStack.get() : nullptr)
        if (auto* g = gift->getComponent<Start_Gift_Coin_Stack>();
            g && g->oneTime && gift->activeInHierarchy()) {
            bh::Ref<Start_Gift_Coin_Stack> ref = g;
            // No distance is taken off the 100, so the gift outranks table coins, which score 90
            // at most, wherever the player stands.
            BotErrand e{"the gift coins", gift, 100, [ref] { return ref && ref->oneTime; }, 3};
            e.nearest = true;
            out.push_back(std::move(e));
        }
    for (const bh::Ref<Table_Base>& r : level.tables()) {
        Table_Base* t = r.get();
        if (!t || !t->object().activeInHierarchy()) continue;
        // Its coin stack: the table calls its next group once the coins are in.
        if (bh::Object* coins = t->coinStack())
            if (auto* c = coins->getComponent<CoinStackTrigger>(); c && c->oneTime) {
                // The stay test runs in later frames, so it keeps a handle and checks it before
                // reading oneTime.
                bh::Ref<CoinStackTrigger> ref = c;
                BotErrand e{"coins at " + t->object().parent()->name, coins,
                            90 - level.distanceTo(*coins), [ref] { return ref && ref->oneTime; },
                            3};
                e.nearest = true;
                out.push_back(std::move(e));
            }
        // Carried products its open lines want.
        Order_UI_Manager* order = t->order_UI_Manager.get();
        ProductDeliver_AtTable* zone = t->productDeliver_AtTable.get();
        Order_Management_System* queue = Order_Management_System::Instance();
        // A table is served only while its order is queued and still has an open line.
        if (!order || !zone || !queue || !queue->isQueued(order) || !order->HasOpenLine()) continue;
        // Each line adds the smaller of wanted and carried: a line for 3 with 2 in the stack adds
        // 2. With 3 matches at 4 m the score below is 70 + 6 - 4 = 72.
        int matches = 0;
        for (const Order& line : order->orders)
            matches += std::min<int>(line.Quantity, level.carried(line.rawMaterial));
        if (matches <= 0) continue;
        bh::Ref<Order_UI_Manager> o = order;
        bh::Ref<ProductDeliver_AtTable> z = zone;
        // The stay test reads the stack live through this pointer, so the BotLevel must outlive
        // the errand and keep its address.
        const BotLevel* lv = &level;
        out.push_back({"serving " + t->object().parent()->name, &zone->object(),
                       70 + 2 * matches - level.distanceTo(zone->object()),
                       [o, z, lv] {
                           if (!o || !z) return false;
                           // Asked before the open lines, so that the player stays while products
                           // are still arriving, even with none left to hand over.
                           if (z->arrivingCount() > 0) return true;
                           if (!o->HasOpenLine()) return false;
                           for (const Order& line : o->orders)
                               if (line.Quantity > 0 && lv->carried(line.rawMaterial) > 0)
                                   return true;
                           return false;
                       },
                       10});
    }
}

}  // namespace app
