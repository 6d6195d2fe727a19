/*
 * Draws cash from the wallet in timed steps while the player stands on the pad. OnTriggerEnter
 * arms it, FixedUpdate counts down, and Interaction launches a coin and asks the wallet for the
 * step. The wallet's callback leads to Update_Currency, and the coin's landing to WhenCashDelived.
 * These are separate events, so cashInFlight_ holds what is still in the air and the fill can wait
 * for it.
 */
#include "game/progression/PayPad_Base.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/render/Text3D.h"
#include "engine/tween/Tween.h"
#include "game/core/ReferenceManager.h"
#include "game/ui/UI_Handler.h"

namespace {
// Null when there is no UI or it has no wallet; Interaction then takes nothing while the timer
// keeps running.
GameplayCurrency* wallet() {
    UI_Handler* ui = UI_Handler::Instance();
    return ui ? ui->_GameplayCurrency.get() : nullptr;
}
}  // namespace

// Without a ReferenceManager the fields keep the values they have.
void PayPad_Base::resetTimers() {
    if (ReferenceManager* refs = ReferenceManager::Instance()) {
        AreaPopTime = refs->UnlockArea_PopTime;
        timerStartVal = refs->Coin_timer;
        timerAdjustStartVal = refs->Coin_timerAdjustVal;
    }
}

void PayPad_Base::OnTriggerEnter(bh::Collider& other) {
    if (!other.compareTag("Player") || !acceptsPayment()) return;
    Interacting = CurrentCost > 0;
    // A snapshot for this visit. Interaction lowers it at once, whereas CurrentCost falls when the
    // wallet's callback reaches Update_Currency.
    initialCost = CurrentCost;
    if (bh::Object* label = SpriteAndText_Area.get())
        bh::tween::scaleTo(*label, bh::Vec3(1.5f, 1.5f, 1.5f), AreaPopTime);
}

void PayPad_Base::OnTriggerExit(bh::Collider& other) {
    if (!other.compareTag("Player")) return;
    Interacting = false;
    initialCost = 0;
    resetTimers();
    if (bh::Object* label = SpriteAndText_Area.get())
        bh::tween::scaleTo(*label, bh::Vec3::one(), AreaPopTime);
}

void PayPad_Base::FixedUpdate() {
    if (!Interacting) return;
    timerStartVal -= world().time().fixedDeltaTime;
    if (timerStartVal > 0) return;
    // The reload uses the interval before it is shortened: from 0.20 the next wait is 0.20 s and
    // the one after it 0.19 s. Once the value is zero or less, the test above lets each physics
    // step through.
    timerStartVal = timerAdjustStartVal;
    timerAdjustStartVal -= 0.01f;
    Interaction();
}

void PayPad_Base::Interaction() {
    GameplayCurrency* cash = wallet();
    if (!cash || cash->CashAmount <= 0 || initialCost <= 0 || !acceptsPayment()) return;
    int step = cash->get_deductableAmount(stepBasis());
    // Lowered before the next lookup, so by default a later step is sized by what is left: 30 less
    // a step of 10 makes the next basis 20.
    initialCost -= step;
    // Launched before the charge, so a flying coin is already in cashInFlight_ when
    // Update_Currency redraws the fill.
    instantiateCoinAndMovetoDown(step);
    if (step < 1) return;
    IsInProgress = true;
    bh::Ref<PayPad_Base> self = this;
    cash->SubtractCash(step, [self](int taken) {
        if (PayPad_Base* p = self.get()) p->Update_Currency(taken);
    });
    if (bh::Log::level() <= bh::LogLevel::Debug)
        bh::Log::debug("pay pad " + world().pathOf(object()) + ": " + std::to_string(CurrentCost) +
                       " to pay");
}

void PayPad_Base::instantiateCoinAndMovetoDown(int amount) {
    ReferenceManager* refs = ReferenceManager::Instance();
    bh::Object* from = refs ? refs->Coin_InstantiatePos.get() : nullptr;
    bh::Object* to = CoinDropPos ? CoinDropPos.get() : &object();
    // The coin hangs from the topmost ancestor, so unless the pad is that root, scaling or hiding
    // the pad does not affect coins in flight.
    bh::Object* root = &object();
    while (root->parent()) root = root->parent();
    bh::Object* coin = nullptr;
    if (refs && from)
        coin = bh::instantiate(refs->SingleCoin, root, from->position(), from->rotation());
    if (!coin) {
        // Nothing to fly (no coin template or start point): the payment lands at once.
        WhenCashDelived(amount);
        return;
    }
    ++coinsInFlight_;
    cashInFlight_ += amount;
    bh::Ref<PayPad_Base> self = this;
    bh::Ref<bh::Object> flying = coin;
    bh::tween::scaleTo(*coin, bh::Vec3(2, 2, 2), 1.0f).speedBased();
    // The pad may be gone when the coin lands, so the coin is then destroyed through its own
    // world.
    bh::tween::jump(*coin, to->position(), 2.0f, 1, 0.5f).onComplete([self, flying, amount] {
        PayPad_Base* pad = self.get();
        if (bh::Object* c = flying.get()) {
            if (pad)
                pad->destroyObjCoin(*c);
            else
                c->world().destroy(*c);
        }
        if (!pad) return;
        // Both counters drop before WhenCashDelived, so a fill redrawn there counts this coin as
        // landed.
        --pad->coinsInFlight_;
        pad->cashInFlight_ -= amount;
        pad->WhenCashDelived(amount);
    });
}

// The speed-based scaling can outlast the 0.5 s jump, so the coin's tweens are stopped before it
// is destroyed.
void PayPad_Base::destroyObjCoin(bh::Object& obj) {
    bh::tween::killAll(obj);
    world().destroy(obj);
}

void PayPad_Base::refreshFill(int remaining) {
    bh::Object* fill = Fill.get();
    if (!fill) return;
    // Cash in the air counts as unpaid: with a TotalCost of 100, 40 remaining and 10 in flight,
    // the share is 1 - 50/100 = 0.5. A TotalCost of zero leaves the share at 0 and avoids the
    // division, and the clamp covers a remainder above the total.
    float paid = 0;
    if (TotalCost > 0)
        paid = std::clamp(
            1.0f - static_cast<float>(remaining + cashInFlight_) / static_cast<float>(TotalCost),
            0.0f, 1.0f);
    // Both sides scale by the share, so the covered surface grows with its square: 0.5 covers a
    // quarter of the tile.
    fill->localScale = bh::Vec3(paid, 1, paid);
}

void PayPad_Base::showNumber(bh::Text3D* text, int value) {
    if (text) text->text = std::to_string(value);
}

BH_REGISTER_COMPONENT(PayPad_Base) {
    using P = PayPad_Base;
    type.field("TotalCost", &P::TotalCost);
    type.field("CurrentCost", &P::CurrentCost);
    type.field("Interacting", &P::Interacting);
    type.field("SpriteAndText_Area", &P::SpriteAndText_Area);
    type.field("CoinDropPos", &P::CoinDropPos);
    type.field("AreaPopTime", &P::AreaPopTime);
    type.field("timerStartVal", &P::timerStartVal);
    type.field("timerAdjustStartVal", &P::timerAdjustStartVal);
    type.field("initialCost", &P::initialCost);
    type.field("IsInProgress", &P::IsInProgress);
    type.field("Fill", &P::Fill);
}
