/*
 * Spawns bonus pads on a repeating timer and pays for them. The timer calls InstatiateBonus near
 * the end of a cycle while IsTimeToSpwan is set; a spawn clears that flag, and a paid claimBonus
 * sets it again, which keeps the level to one pad at a time.
 */
#include "game/economy/BonusTrigger_Manager.h"

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/economy/BonusTrigger_UI_Canvas.h"
#include "game/economy/GameplayCurrency.h"
#include "game/ui/UI_Handler.h"

namespace {
/// Set to 1 by the tutorial's last step; no pad spawns before.
constexpr const char* kTutorialCompletePref = "Tutorial_Complete_Pref";
}  // namespace

void BonusTrigger_Manager::Show_Ad_In_Few_Seconds() {
    // Two running timers would share t and count it down twice as fast, so the old one is stopped
    // first.
    Quit_CoRoutine();
    Ads_Coroutine_Obj = startSequence(timer());
}

void BonusTrigger_Manager::Quit_CoRoutine() {
    if (Ads_Coroutine_Obj) stopSequence(Ads_Coroutine_Obj);
}

bh::Sequence BonusTrigger_Manager::timer() {
    t = Ads_Timer;
    for (;;) {
        // A cycle ends with the count at 0 and the next starts in the same step.
        if (t <= 0) {
            t = Ads_Timer;
            if (t <= 0) co_return;  // a timer of no length would spin in one frame
            continue;
        }
        --t;
        // With Ads_Timer 6 the count reads 5 at once and 1 after 4 s, when the pad comes. The pass
        // at 0, one second later, catches a flag or tutorial setting that changed in between.
        if (t <= 1 && IsTimeToSpwan && bh::PlayerPrefs::GetInt(kTutorialCompletePref) == 1)
            InstatiateBonus();
        co_await bh::waitSeconds(1);
    }
}

void BonusTrigger_Manager::InstatiateBonus() {
    std::vector<bh::Object*> points;
    // Empty references are dropped first, so the random pick below always lands on an existing
    // point.
    for (auto& p : BonusSpwanPos)
        if (bh::Object* o = p.get()) points.push_back(o);
    if (points.empty()) {
        bh::Log::warning("bonus: " + world().pathOf(object()) + " has no spawn point; no pad");
        // Clearing the flag keeps the timer from trying again, and logging again, in each cycle.
        IsTimeToSpwan = false;
        return;
    }
    bh::Object* at = points[world().random().range(0, static_cast<int>(points.size()))];
    bh::Object* made = bh::instantiate(BonusPrefeb, &object(), at->position(), at->rotation());
    if (!made) {
        bh::Log::error("bonus: " + world().pathOf(object()) + " BonusPrefeb cannot be made");
        IsTimeToSpwan = false;
        return;
    }
    bh::Object& padObj = *made;
    padObj.setActive(true);
    pad_ = padObj.getComponent<BonusTrigger_UI_Canvas>();
    IsTimeToSpwan = false;
    ++spawned_;
}

BonusTrigger_UI_Canvas* BonusTrigger_Manager::pad() const {
    return pad_.get();
}

bool BonusTrigger_Manager::claimBonus(bool watched) {
    if (!watched) return false;
    BonusTrigger_UI_Canvas* p = pad_.get();
    // A claim counts only for a pad that still exists, is not about to be destroyed and has
    // finished its countdown.
    if (!p || p->object().isDestroyPendingInHierarchy() || !p->IsTimeUp) return false;
    p->IsTimeUp = false;
    pad_ = nullptr;
    // A countdown in its last second would set IsTimeUp once more at 0, so it is stopped before
    // the pad goes.
    p->Quit_CoRoutine();
    world().destroy(p->object());
    if (UI_Handler* ui = UI_Handler::Instance())
        if (GameplayCurrency* wallet = ui->_GameplayCurrency.get()) wallet->AddCash(RewardAmount);
    // The next pad waits for the running cycle: a claim at count 3 gets a new one when the count
    // reaches 1.
    IsTimeToSpwan = true;
    ++claimed_;
    return true;
}

// The pad reference and the spawned and claimed counters are runtime state and are not registered.
BH_REGISTER_COMPONENT(BonusTrigger_Manager) {
    using B = BonusTrigger_Manager;
    type.field("IsTimeToSpwan", &B::IsTimeToSpwan);
    type.field("BonusSpwanPos", &B::BonusSpwanPos);
    type.field("BonusPrefeb", &B::BonusPrefeb);
    type.field("RewardAmount", &B::RewardAmount);
    type.field("Ads_Timer", &B::Ads_Timer);
    type.field("t", &B::t);
}
