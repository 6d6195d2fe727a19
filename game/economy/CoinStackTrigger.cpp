/*
 * A touch enters at collectCoins, which runs collect as a sequence; collect passes each coin to
 * coin_launch with a callback that comes back through AddCashToPlayer to land. The oneTime flag
 * guards the whole run and stays false until Reset. The list gathered at the start is handed to
 * the pool at the end.
 */
#include "game/economy/CoinStackTrigger.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/dining/Table_Base.h"
#include "game/economy/CoinLaunch.h"
#include "game/economy/SingleCoinTrigger.h"

void CoinStackTrigger::Start() {
    if (ReferenceManager* refs = ReferenceManager::Instance()) speed = refs->CoinMovemnetSpeed;
}

void CoinStackTrigger::collectCoins(bh::Object& player) {
    if (!oneTime) return;
    // Cleared before the sequence starts, so a second coin touched in the same frame starts
    // nothing.
    oneTime = false;
    startSequence(collect(&player));
}

bh::Sequence CoinStackTrigger::collect(bh::Ref<bh::Object> touched) {
    singleCoinTriggers = coin_launch::gather(object());
    // The callback runs a whole launch later, so it holds handles and checks both before use.
    bh::Ref<CoinStackTrigger> self(this);
    for (size_t i = 0; i < singleCoinTriggers.size(); ++i) {
        bh::Ref<SingleCoinTrigger> coin = singleCoinTriggers[i];
        if (coin)
            coin_launch::launch(*coin, object(), touched.get(), speed, [self, coin] {
                if (self && coin) self->AddCashToPlayer(*coin);
            });
        // A missing coin still costs its frame: three entries put the payment three frames after
        // the start.
        co_await bh::nextFrame();
    }
    if (Table_Base* table = table_Base.get()) {
        table->addCoinToPlayerCurrency();
        table->RequestNewCustomer();
    }
    co_await bh::waitSeconds(kRecycleSeconds);
    if (PoolingManager* pools = PoolingManager::Instance())
        pools->Destroy_Coin(coinStack_Type, object(), singleCoinTriggers);
}

void CoinStackTrigger::AddCashToPlayer(SingleCoinTrigger& coin) {
    coin_launch::land(coin, speed);
}

void CoinStackTrigger::destroyObjCoin() {
    world().destroy(object());
}

BH_REGISTER_COMPONENT(CoinStackTrigger) {
    using C = CoinStackTrigger;
    type.field("coinStack_Type", &C::coinStack_Type);
    type.field("speed", &C::speed);
    type.field("table_Base", &C::table_Base);
    type.field("oneTime", &C::oneTime);
    type.field("singleCoinTriggers", &C::singleCoinTriggers);
}
