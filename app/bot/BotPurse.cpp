#include "app/bot/BotPurse.h"

#include "app/bot/BotLevel.h"
#include "engine/core/Object.h"
#include "game/dining/Table_Base.h"
#include "game/economy/GameplayCurrency.h"
#include "game/level/LevelComplete_System.h"
#include "game/player/ProductReciever_Base.h"
#include "game/progression/NewUnlockSystem.h"
#include "game/progression/Player_Upgrade_System.h"
#include "game/progression/UnlockedParameters_Base.h"
#include "game/progression/UnlockedParameters_Cooker.h"
#include "game/progression/UnlockedParameters_WorkerAI.h"

namespace app {

namespace {

/// The price still to pay: an unlock pad's area keeps it.
int remaining(const PayPad_Base& p) {
    if (auto* u = dynamic_cast<const NewUnlockSystem*>(&p))
        if (UnlockedParameters_Base* a = u->unlockedParameters.get()) return a->Area_Unlock_Cost;
    return p.CurrentCost;
}
bool payable(const PayPad_Base& p) {
    return p.object().activeInHierarchy() && p.acceptsPayment() && remaining(p) > 0;
}

}  // namespace

void BotPurse::offer(const BotLevel& level, std::vector<BotErrand>& out) {
    GameplayCurrency* wallet = level.wallet();
    if (!wallet) return;
    const int cash = wallet->CashAmount;
    // What is still closed: primary areas (cookers, tables), then the helpers' hire pads.
    bool primaryLeft = false, hireLeft = false;
    for (const bh::Ref<PayPad_Base>& r : level.pads()) {
        PayPad_Base* p = r.get();
        auto* u = p ? dynamic_cast<NewUnlockSystem*>(p) : nullptr;
        UnlockedParameters_Base* a = u ? u->unlockedParameters.get() : nullptr;
        if (!a) continue;
        if (!payable(*p)) continue;
        if (a->IsPrimaryUnlockable) primaryLeft = true;
        if (dynamic_cast<UnlockedParameters_WorkerAI*>(a)) hireLeft = true;
    }
    // The seats of the open tables: a stack smaller than that makes the player walk twice.
    int seats = 0;
    for (const bh::Ref<Table_Base>& t : level.tables())
        if (t && t->object().activeInHierarchy())
            seats += static_cast<int>(t->customerPos_ArondTable.size());
    const int carrying = level.stack() ? level.stack()->CurrentRecievingCapacity : 0;
    // The house of a construction site still to raise: the level ends once it stands.
    bool houseLeft = false;
    for (RawMaterial kind : {RawMaterial::BrickRed, RawMaterial::BrickPurple})
        houseLeft |= level.houseNeeds(kind) > 0;

    for (const bh::Ref<PayPad_Base>& r : level.pads()) {
        PayPad_Base* p = r.get();
        if (!p || !payable(*p) || cash < remaining(*p)) continue;
        BotErrand e;
        e.place = &p->object();
        bh::Ref<PayPad_Base> ref = p;
        // Until the price it came for is paid: a ladder's pad shows its next step's price at
        // once, but charges it only once the player steps off and on again.
        e.stay = [ref, wallet, last = remaining(*p)]() mutable {
            if (!ref || !ref->acceptsPayment()) return false;
            const int left = remaining(*ref);
            if (left <= 0 || left > last) return false;
            last = left;
            return wallet->CashAmount > 0 || ref->coinsInFlight() > 0;
        };
        e.maxStay = 60;
        const float d = level.distanceTo(p->object());
        if (dynamic_cast<LevelComplete_System*>(p)) {
            if (primaryLeft || hireLeft || houseLeft) continue;
            e.what = "completing the level";
            e.score = 85;
            e.kind = BotErrand::Kind::Complete;
        } else if (auto* u = dynamic_cast<NewUnlockSystem*>(p)) {
            UnlockedParameters_Base* area = u->unlockedParameters.get();
            const bool primary = area && area->IsPrimaryUnlockable;
            // A brick cooker, once the restaurant's own areas and hires are bought: the one
            // making what the open zone takes first (the red one: the house starts red).
            auto* cooker = dynamic_cast<UnlockedParameters_Cooker*>(area);
            if (cooker && !primary && level.siteTakes(cooker->Production_Item)) {
                if (primaryLeft || hireLeft || level.houseNeeds(cooker->Production_Item) <= 0)
                    continue;
                e.what = "unlocking " + area->object().name;
                e.score = (level.wanted(cooker->Production_Item) > 0 ? 81 : 79) - 0.1 * d;
                e.kind = BotErrand::Kind::Unlock;
                out.push_back(std::move(e));
                continue;
            }
            // Box workers take the long walks to the pile; waiters would serve the tables the
            // player serves better itself, and leave its stack full of what nobody wants.
            if (!primary && (primaryLeft || !dynamic_cast<UnlockedParameters_WorkerAI*>(area)))
                continue;
            e.what = "unlocking " + (area ? area->object().name : p->object().name);
            e.score = (primary ? 82 : 80) - 0.1 * d;
            e.kind = BotErrand::Kind::Unlock;
        } else if (dynamic_cast<Player_Upgrade_System*>(p)) {
            if (primaryLeft || seats <= carrying) continue;
            e.what = "upgrading the player's stack";
            e.score = 78 - 0.1 * d;
            e.kind = BotErrand::Kind::Upgrade;
        } else {
            // Shelves and helpers' stacks: their limits are not what holds a good player back.
            continue;
        }
        out.push_back(std::move(e));
    }
}

}  // namespace app
