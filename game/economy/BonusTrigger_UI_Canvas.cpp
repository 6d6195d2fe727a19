/*
 * Runs a bonus pad's countdown sign and opens the coin-bonus panel for the player. The countdown
 * sets IsTimeUp, the trigger events read it, and openOffer and closeOffer keep the panel in step
 * with offerOpen_. The pad pays nothing itself: BonusTrigger_Manager checks IsTimeUp, clears it
 * and destroys the pad when the bonus is claimed.
 */
#include "game/economy/BonusTrigger_UI_Canvas.h"

#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIText.h"
#include "game/core/ReferenceManager.h"
#include "game/ui/UI_Handler.h"
#include "game/ui/UI_Panel_CoinBonus.h"

void BonusTrigger_UI_Canvas::Start() {
    // The shared pop time replaces the pad's own value, which stays in use only when there is no
    // ReferenceManager.
    if (ReferenceManager* r = ReferenceManager::Instance()) Ui_PopTime = r->Ui_PopTime;
    // Starts at zero so that the first Activate grows the sign from nothing.
    if (bh::Object* s = signObject.get()) s->localScale = bh::Vec3(0, 0, 0);
    Show_Ad_In_Few_Seconds();
}

void BonusTrigger_UI_Canvas::Show_Ad_In_Few_Seconds() {
    // A second countdown would lower the same t, so the running one is stopped before the restart.
    Quit_CoRoutine();
    Ads_Coroutine_Obj = startSequence(countdown());
}

void BonusTrigger_UI_Canvas::Quit_CoRoutine() {
    if (Ads_Coroutine_Obj) stopSequence(Ads_Coroutine_Obj);
}

bh::Sequence BonusTrigger_UI_Canvas::countdown() {
    t = Ads_Timer;
    setText("Get Free Coins In " + std::to_string(t) + " Sec");
    // The first count replaces the start value in the same frame: with 6 the sign reads 5, 4,
    // 3, 2 and offers the coins 4 s after the pad came.
    while (t > 0) {
        --t;
        if (t > 1) {
            bh::Log::debug("Ads_CoRoutine_B");
            setText("Get Free Coins In " + std::to_string(t) + " Sec");
        } else {
            // Reached twice, at count 1 and again at 0, and the second pass only repeats the same
            // settings. The sequence ends a second after that.
            bh::Log::debug("Ads_CoRoutine_A");
            IsTimeUp = true;
            setText(kOfferText);
            if (bh::UIText* txt = _IntructionText.get()) txt->object().setActive(true);
        }
        co_await bh::waitSeconds(1);
    }
}

void BonusTrigger_UI_Canvas::setText(const std::string& s) {
    if (bh::UIText* txt = _IntructionText.get()) txt->text = s;
}

std::string BonusTrigger_UI_Canvas::text() const {
    bh::UIText* txt = _IntructionText.get();
    return txt ? txt->text : std::string();
}

void BonusTrigger_UI_Canvas::OnTriggerEnter(bh::Collider& other) {
    if (!other.compareTag("Player")) return;
    playerOn_ = true;
    Activate();
    // A player who steps on after the countdown gets the offer at once; one who comes earlier sees
    // only the sign.
    if (IsTimeUp) openOffer();
}

// Covers the player who is already on the pad when the countdown ends, since no new enter event
// comes then. openOffer ignores the repeated calls while the offer is open.
void BonusTrigger_UI_Canvas::OnTriggerStay(bh::Collider& other) {
    if (other.compareTag("Player") && IsTimeUp) openOffer();
}

void BonusTrigger_UI_Canvas::OnTriggerExit(bh::Collider& other) {
    if (!other.compareTag("Player")) return;
    playerOn_ = false;
    Deactivate();
    // Leaving closes the panel but keeps IsTimeUp, so stepping back on opens the offer again and
    // counts as another one.
    closeOffer();
}

void BonusTrigger_UI_Canvas::Activate() {
    if (bh::Object* s = signObject.get())
        bh::tween::scaleTo(*s, bh::Vec3(kSignScale, kSignScale, kSignScale), Ui_PopTime);
    if (bh::Object* c = CoinVisual.get())
        bh::tween::scaleTo(*c, bh::Vec3(kCoinScale, kCoinScale, kCoinScale), Ui_PopTime);
}

void BonusTrigger_UI_Canvas::Deactivate() {
    if (bh::Object* s = signObject.get()) bh::tween::scaleTo(*s, bh::Vec3(0, 0, 0), Ui_PopTime);
    // The coin goes back to its normal size of 1 and stays visible; only the sign shrinks to
    // nothing.
    if (bh::Object* c = CoinVisual.get()) bh::tween::scaleTo(*c, bh::Vec3(1, 1, 1), Ui_PopTime);
}

void BonusTrigger_UI_Canvas::openOffer() {
    if (offerOpen_) return;
    offerOpen_ = true;
    ++offers_;
    if (UI_Handler* ui = UI_Handler::Instance())
        if (UI_Panel_CoinBonus* panel = ui->uI_Panel_CoinBonus.get()) panel->Actiavte();
}

void BonusTrigger_UI_Canvas::closeOffer() {
    // This also runs from OnDestroy, and the check keeps a pad whose offer is not open from
    // closing the shared panel.
    if (!offerOpen_) return;
    offerOpen_ = false;
    if (UI_Handler* ui = UI_Handler::Instance())
        if (UI_Panel_CoinBonus* panel = ui->uI_Panel_CoinBonus.get()) panel->Deactivate();
}

// offerOpen_, playerOn_ and the offer count are left out, so a new pad starts with no offer and no
// player on it.
BH_REGISTER_COMPONENT(BonusTrigger_UI_Canvas) {
    using B = BonusTrigger_UI_Canvas;
    type.field("signObject", &B::signObject);
    type.field("CoinVisual", &B::CoinVisual);
    type.field("Ui_PopTime", &B::Ui_PopTime);
    type.field("_IntructionText", &B::_IntructionText);
    type.field("IsTimeUp", &B::IsTimeUp);
    type.field("Ads_Timer", &B::Ads_Timer);
    type.field("t", &B::t);
}
