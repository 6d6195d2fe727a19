// Level-data rules of the economy: the coin stack templates and their pools, the gift stack,
// the player's coin pick-up and head point, the coin timing, and the wallet in the game scene.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LevelCheck.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/economy/CashMovement_Animation.h"
#include "game/economy/CoinStackTrigger.h"
#include "game/economy/GameplayCurrency.h"
#include "game/economy/SingleCoinTrigger.h"
#include "game/economy/Start_Gift_Coin_Stack.h"
#include "game/level/Level_Base.h"
#include "game/player/ProductReciever_Base.h"
#include "game/ui/UI_Handler.h"

namespace {

/// Where a rule found a template: the object, component and field that name it.
struct Owner {
    // References and bare pointers: an Owner is meant to live only for the check that builds it,
    // while the scene object exists.
    const bh::Object& object;
    const char* component;
    const char* field;
};

/// Makes a copy of `prefab` under an inactive holder (so none of its hooks runs), hands it to
/// `inspect`, and removes it. Reports a template that cannot be made.
template <class F>
void withCopy(bh::World& world, bh::Scene& scene, LevelCheckReport& report, const Owner& owner,
              const bh::Prefab& prefab, F inspect) {
    // An empty template is reported here and inspect is not called, so the inspecting code can
    // rely on having a real object.
    if (prefab.empty()) {
        report.error(owner.object, owner.component, owner.field, "names no template");
        return;
    }
    bh::Object& holder = world.createObject("(coin template check)", nullptr, &scene);
    // Must come before the copy is made: a copy created under an active holder would run its hooks
    // inside the level check.
    holder.setActive(false);
    // A failed creation comes back as a value with an error text, so one bad template becomes a
    // report entry and the remaining rules still run.
    auto made = bh::tryInstantiate(world, prefab, &holder, &scene, nullptr, nullptr);
    if (!made)
        report.error(owner.object, owner.component, owner.field, "cannot be made: " + made.error());
    else
        inspect(**made);
    // Reached after success and failure alike, so no check leaves its holder in the scene. The
    // copy goes with it, so inspect must not keep pointers into the copy.
    world.destroy(holder);
}

const char* sizeName(CoinStack_Type t) {
    switch (t) {
        case CoinStack_Type::Small:
            return "Small";
        case CoinStack_Type::Medium:
            return "Medium";
        case CoinStack_Type::Large:
            return "Large";
    }
    // Reached when level data holds a number outside the three sizes; the report then still has a
    // word to print.
    return "unknown";
}

// Falls back to the name of the copy's root when the prefab carries no template name, so a report
// can still point at something.
std::string templateName(const bh::Prefab& p, const bh::Object& made) {
    return p.templateName.empty() ? made.name : p.templateName;
}

/// The path of `o` inside the copy `root` ("Coin", "Coin/Deep").
std::string pathUnder(const bh::Object& root, const bh::Object& o) {
    std::string path;
    // Climbs from the coin towards the root and puts each parent's name in front: "Deep" first,
    // then "Coin/Deep". The root's own name is left out, and the root itself gives an empty path.
    for (const bh::Object* at = &o; at && at != &root; at = at->parent())
        path = path.empty() ? at->name : at->name + "/" + path;
    return path;
}

/// The coins of a stack copy: at least one, each a direct child of the root with a body and a
/// trigger collider.
void checkCoins(LevelCheckReport& report, const Owner& owner, const std::string& which,
                bh::Object& root) {
    std::vector<SingleCoinTrigger*> coins;
    // Inactive coins are included because the copy sits under an inactive holder; the collection
    // itself gathers active coins only.
    root.getComponentsInChildren(coins, true);
    if (coins.empty())
        report.error(owner.object, owner.component, owner.field, which + " holds no coin");
    // The tests are independent, so one coin can be reported for its parent, its body and its
    // collider in the same run.
    for (SingleCoinTrigger* c : coins) {
        bh::Object& o = c->object();
        const std::string at = which + ": the coin " + pathUnder(root, o);
        if (o.parent() != &root)
            report.error(owner.object, owner.component, owner.field,
                         at + " is not a direct child of the stack");
        if (!o.getComponent<bh::Rigidbody>())
            report.error(owner.object, owner.component, owner.field, at + " has no Rigidbody");
        // One trigger among the coin's own components is enough; solid colliders beside it do no
        // harm, and colliders on child objects are not counted.
        bool trigger = false;
        for (auto& comp : o.components())
            if (auto* col = dynamic_cast<bh::Collider*>(comp.get()); col && col->isTrigger)
                trigger = true;
        if (!trigger)
            report.error(owner.object, owner.component, owner.field,
                         at + " has no trigger collider for the player to touch");
    }
}

/// A table's stack template: its root's CoinStackTrigger is of `type`, and its coins are whole.
void checkTableStack(bh::World& world, bh::Scene& scene, LevelCheckReport& report,
                     const Owner& owner, const bh::Prefab& prefab, CoinStack_Type type) {
    // withCopy calls the lambda before it returns, so capturing the parameters by reference is
    // sound here.
    withCopy(world, scene, report, owner, prefab, [&](bh::Object& made) {
        const std::string which = "the template " + templateName(prefab, made);
        CoinStackTrigger* stack = made.getComponent<CoinStackTrigger>();
        // A missing component and a wrong size exclude each other, but neither ends the
        // inspection: the coins are checked in both cases.
        if (!stack)
            report.error(owner.object, owner.component, owner.field,
                         which + " has no CoinStackTrigger on its root");
        else if (stack->coinStack_Type != type)
            report.error(owner.object, owner.component, owner.field,
                         which + " is of the size " + sizeName(stack->coinStack_Type) + ", not " +
                             sizeName(type));
        checkCoins(report, owner, which, made);
    });
}

}  // namespace

BH_LEVEL_CHECK(coinStackTemplatesMatchTheirPools) {
    // The order Small, Medium, Large is shared by index with the templates and fields arrays
    // below; a change to one needs the same change in the others.
    const CoinStack_Type sizes[] = {CoinStack_Type::Small, CoinStack_Type::Medium,
                                    CoinStack_Type::Large};
    // Each pool is asked for by size and its template must carry that same size. A Medium template
    // in the Small pool, for example, is reported as "is of the size Medium, not Small".
    for (PoolingManager* pm : componentsInScene<PoolingManager>(scene))
        for (CoinStack_Type size : sizes) {
            ProductPooling_Coins* pool = pm->coinPoolFor(size);
            if (!pool) continue;  // the pool rules name a missing pool
            checkTableStack(world, scene, report,
                            {pool->object(), "ProductPooling_Coins", "ItemToPool"},
                            pool->ItemToPool, size);
        }
    // ReferenceManager names its own template for each size, apart from the pools, so the same
    // rule runs again with that field as the place to mend.
    for (ReferenceManager* refs : componentsInScene<ReferenceManager>(scene)) {
        const bh::Prefab* templates[] = {&refs->CoinStack_Small, &refs->CoinStack_Medium,
                                         &refs->CoinStack_Large};
        const char* fields[] = {"CoinStack_Small", "CoinStack_Medium", "CoinStack_Large"};
        // Entry i of the three arrays belongs together: i = 1 checks CoinStack_Medium against the
        // Medium size and names that field in the report.
        for (int i = 0; i < 3; ++i)
            checkTableStack(world, scene, report, {refs->object(), "ReferenceManager", fields[i]},
                            *templates[i], sizes[i]);
    }
}

BH_LEVEL_CHECK(giftStackCarriesTheGift) {
    for (Level_Base* level : componentsInScene<Level_Base>(scene)) {
        const Owner owner{level->object(), "Level_Base", "firstTime_CoinStack"};
        // The copy lives only during this call, so everything about the gift template is tested
        // inside the lambda.
        withCopy(world, scene, report, owner, level->firstTime_CoinStack, [&](bh::Object& made) {
            const std::string which =
                "the template " + templateName(level->firstTime_CoinStack, made);
            if (!made.getComponent<Start_Gift_Coin_Stack>())
                report.error(owner.object, owner.component, owner.field,
                             which + " has no Start_Gift_Coin_Stack on its root");
            // Tested apart from the missing gift component, so a table stack put here by mistake
            // gets both messages: one for what it lacks and one for what it carries.
            if (made.getComponent<CoinStackTrigger>())
                report.error(owner.object, owner.component, owner.field,
                             which +
                                 " also carries a CoinStackTrigger, which the gift's coins "
                                 "would never use");
            // The gift's coins follow the same rules as a table stack's: direct children, each
            // with a body and a trigger collider.
            checkCoins(report, owner, which, made);
        });
        // A separate field from the template above, tested only for being empty; its contents are
        // not inspected here.
        if (level->Start_Gift_Coin.empty())
            report.error(level->object(), "Level_Base", "Start_Gift_Coin", "is empty");
    }
}

BH_LEVEL_CHECK(playerPicksCoinsAndCoinsKeepTime) {
    for (ReferenceManager* refs : componentsInScene<ReferenceManager>(scene)) {
        // Without the head, a launch measures its height from the touched coin and land passes a
        // null target to the coin.
        if (!refs->Player_Head_pos)
            report.error(refs->object(), "ReferenceManager", "Player_Head_pos",
                         "names no object; collected coins would fly nowhere");
        // An unset item_Reciever is passed over without a report from this rule; the picker can be
        // searched for only on a known player.
        if (ProductReciever_Base* player = refs->item_Reciever.get()) {
            std::vector<bh::Collider*> colliders;
            // The whole hierarchy is searched, inactive objects too, because the picker may sit on
            // a child of the player.
            player->object().getComponentsInChildren(colliders, true);
            bool picker = false;
            // One collider must meet both conditions; a trigger without the tag plus a tagged
            // solid collider do not add up to a picker.
            for (bh::Collider* c : colliders)
                if (c->isTrigger && c->compareTag(SingleCoinTrigger::kPickerTag)) picker = true;
            if (!picker)
                report.error(refs->object(), "ReferenceManager", "item_Reciever",
                             "the player " + objectPathInScene(player->object()) +
                                 " has no trigger collider tagged \"CoinPicker\"; no coin can be "
                                 "collected");
        }
        // A launch lasts CoinMovemnetSpeed seconds and must end before the stack is recycled.
        const float s = refs->CoinMovemnetSpeed;
        // Written as negated comparisons so that a NaN fails too. Both ends are excluded: 0 and 5
        // are reported, 0.8 passes. The recycle wait starts a frame after the last launch, so any
        // value below 5 lets that launch finish first.
        if (!(s > 0) || !(s < CoinStackTrigger::kRecycleSeconds))
            report.error(refs->object(), "ReferenceManager", "CoinMovemnetSpeed",
                         "is " + std::to_string(s) +
                             "; a coin's launch takes this many seconds and must end within the " +
                             std::to_string(static_cast<int>(CoinStackTrigger::kRecycleSeconds)) +
                             " s before its stack is recycled (above 0)");
    }
}

BH_LEVEL_CHECK(walletIsWired) {
    for (UI_Handler* ui : componentsInScene<UI_Handler>(scene)) {
        GameplayCurrency* wallet = ui->_GameplayCurrency.get();
        // The wallet's own fields can be read only when it exists; the template check further down
        // runs either way, since that template belongs to the UI_Handler.
        if (!wallet) {
            report.error(ui->object(), "UI_Handler", "_GameplayCurrency", "names no wallet");
        } else {
            if (!wallet->Cash_text)
                report.error(wallet->object(), "GameplayCurrency", "Cash_text",
                             "names no counter text");
            // The coin burst reads its canvas and its landing point from this rectangle, and
            // without one it ends before the first coin.
            if (!wallet->getComponent<bh::RectTransform>())
                report.error(wallet->object(), "GameplayCurrency", "RectTransform",
                             "the wallet has no UI rectangle for its coins to fly into");
            // Initialize would log a negative start and replace it with 0; this rule reports it as
            // a level-data error instead.
            if (wallet->CashAmount < 0)
                report.error(wallet->object(), "GameplayCurrency", "CashAmount",
                             "starts the first game with a negative balance");
        }
        const Owner owner{ui->object(), "UI_Handler", "Cash_prefeb"};
        // The root needs the RectTransform because the root is what the wallet takes as a child
        // and moves in canvas units.
        withCopy(world, scene, report, owner, ui->Cash_prefeb, [&](bh::Object& made) {
            const std::string which = "the template " + templateName(ui->Cash_prefeb, made);
            if (!made.getComponent<CashMovement_Animation>())
                report.error(owner.object, owner.component, owner.field,
                             which + " has no CashMovement_Animation on its root");
            if (!made.getComponent<bh::RectTransform>())
                report.error(owner.object, owner.component, owner.field,
                             which + " has no RectTransform");
        });
    }
}
