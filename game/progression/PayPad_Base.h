#pragma once
// What the unlock pads and the upgrade pads share: a trigger tile on the floor that takes cash
// from the wallet while the player stands on it. The first payment comes Coin_timer seconds
// after stepping on, the second Coin_timerAdjustVal seconds later, and each later interval is
// 0.01 s shorter, down to one payment per physics step. Each payment is charged at once and
// flies from the player onto the pad as a coin; the pad's own class decides what a charge and a
// landed coin do.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace bh {
class Text3D;
}

class PayPad_Base : public bh::Component {
    BH_COMPONENT(PayPad_Base)
  public:
    int TotalCost = 0;                       ///< the full price, for the fill (level data)
    int CurrentCost = 0;                     ///< the price still to charge
    bool Interacting = false;                ///< the player stands on the pad and price remains
    bh::Ref<bh::Object> SpriteAndText_Area;  ///< the label group, popped while stood on
    bh::Ref<bh::Object> CoinDropPos;         ///< where paying coins land
    float AreaPopTime = 0;                   ///< seconds of the label pop
    float timerStartVal = 0;                 ///< seconds to the next payment
    float timerAdjustStartVal = 0;           ///< seconds the countdown is reloaded with next
    int initialCost = 0;                     ///< still to charge during this visit
    bool IsInProgress = false;  ///< a step was charged and the pay-off has not come yet
    /// A floor tile under the label that grows across the pad as the price is paid (not in the
    /// pad's logic; scaled in x and z from 0 to 1).
    bh::Ref<bh::Object> Fill;

    void OnTriggerEnter(bh::Collider& other) override;
    void OnTriggerExit(bh::Collider& other) override;
    void FixedUpdate() override;

    /// One payment: the next step from the wallet, a coin for it, the charge.
    virtual void Interaction();
    /// Launches one paying coin that lands on CoinDropPos after 0.5 s.
    void instantiateCoinAndMovetoDown(int amount);
    /// The wallet's confirmation of a charged step.
    virtual void Update_Currency(int amount) = 0;
    /// A paying coin of `amount` has landed.
    virtual void WhenCashDelived(int amount) = 0;
    void destroyObjCoin(bh::Object& obj);
    void QuitInteraction() {}

    /// Paying coins in the air, and the cash they carry.
    int coinsInFlight() const { return coinsInFlight_; }
    int cashInFlight() const { return cashInFlight_; }
    /// Whether it takes payments now (false once closed: an open area, a ladder at its top).
    virtual bool acceptsPayment() const { return true; }

  protected:
    /// The price the wallet's step is looked up by.
    virtual int stepBasis() const { return initialCost; }
    /// Timers and pop time from the scene references.
    void resetTimers();
    /// The fill's share of TotalCost paid, counting only landed coins.
    void refreshFill(int remaining);
    static void showNumber(bh::Text3D* text, int value);

  private:
    int coinsInFlight_ = 0;
    int cashInFlight_ = 0;
};
