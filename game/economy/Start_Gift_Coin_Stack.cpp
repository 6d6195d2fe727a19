/*
 * Pays a one-time gift and sends the stack's coins off, one a frame. collectCoins clears oneTime,
 * starts the launch sequence and then pays the full amount, so the money does not depend on the
 * coins landing. A coin's launch callback only passes it on to the landing step.
 */
#include "game/economy/Start_Gift_Coin_Stack.h"

#include "engine/data/Register.h"
#include "game/core/ReferenceManager.h"
#include "game/economy/CoinLaunch.h"
#include "game/economy/GameplayCurrency.h"
#include "game/economy/SingleCoinTrigger.h"
#include "game/ui/UI_Handler.h"

void Start_Gift_Coin_Stack::Start() {
    if (ReferenceManager* refs = ReferenceManager::Instance()) speed = refs->CoinMovemnetSpeed;
}

void Start_Gift_Coin_Stack::collectCoins(bh::Object& player) {
    if (!oneTime) return;
    oneTime = false;
    startSequence(launchAll(&player));
    addCoinToPlyaerCurrency();
}

// Takes a handle instead of a reference, because the sequence runs on over later frames and the
// touched coin may be gone by then.
bh::Sequence Start_Gift_Coin_Stack::launchAll(bh::Ref<bh::Object> touched) {
    singleCoinTriggers = coin_launch::gather(object());
    bh::Ref<Start_Gift_Coin_Stack> self(this);
    for (size_t i = 0; i < singleCoinTriggers.size(); ++i) {
        bh::Ref<SingleCoinTrigger> coin = singleCoinTriggers[i];
        if (coin)
            coin_launch::launch(*coin, object(), touched.get(), speed, [self, coin] {
                if (self && coin) self->AddCashToPlayer(*coin);
            });
        // Waits after empty entries too, so a list of 12 takes 12 frames whatever it holds.
        co_await bh::nextFrame();
    }
}

void Start_Gift_Coin_Stack::AddCashToPlayer(SingleCoinTrigger& coin) {
    coin_launch::land(coin, speed);
}

void Start_Gift_Coin_Stack::addCoinToPlyaerCurrency() {
    if (UI_Handler* ui = UI_Handler::Instance())
        if (GameplayCurrency* wallet = ui->_GameplayCurrency.get()) wallet->AddCash(kGift);
}

BH_REGISTER_COMPONENT(Start_Gift_Coin_Stack) {
    using G = Start_Gift_Coin_Stack;
    type.field("speed", &G::speed);
    type.field("oneTime", &G::oneTime);
    type.field("singleCoinTriggers", &G::singleCoinTriggers);
}
