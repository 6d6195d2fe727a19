/*
 * Routes requests for items and coin stacks to the pool that owns them, and gives returned objects
 * back to it. Item pools are found through a map built from the level's list, coin pools by a
 * switch on stack size. Start builds the map and then fills the coin pools for the tables in its
 * scene. Returned items go back at once, while coin stacks pass through a sequence spread over
 * several frames.
 */
#include "game/core/PoolingManager.h"

#include <string>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "game/dining/Table_Base.h"
#include "game/economy/CoinStackTrigger.h"
#include "game/economy/SingleCoinTrigger.h"

void PoolingManager::Start() {
    buildMap();
    makeCoinStacksAhead();
}

void PoolingManager::makeCoinStacksAhead() {
    // A table shows at most one stack, of its group's size (1 small, 2 medium, 3 large), and calls
    // its next group only once that stack is collected; the group then walks in and eats before
    // it pays, longer than a collected stack takes to come back. So a size's pool never needs
    // more stacks than the level has tables that seat a group of that size, locked areas
    // included: made now, the level's play hands out stacks without making any.
    int tablesBySize[3] = {0, 0, 0};
    for (Table_Base* t : world().findObjectsOfType<Table_Base>(true)) {
        // The search covers the whole world, so tables of other loaded scenes are left out of this
        // level's counts.
        if (t->object().scene() != object().scene()) continue;
        const int most = std::min(t->largestGroup(), 3);
        // A table counts for its largest group and for the smaller sizes too: tables with largest
        // groups 3, 1 and 2 give counts of 3 small, 2 medium and 1 large. The cap at 3 keeps k
        // inside the array.
        for (int k = 0; k < most; ++k) ++tablesBySize[k];
    }
    const CoinStack_Type sizes[] = {CoinStack_Type::Small, CoinStack_Type::Medium,
                                    CoinStack_Type::Large};
    for (int k = 0; k < 3; ++k)
        if (tablesBySize[k] > 0)
            if (ProductPooling_Coins* pool = coinPoolFor(sizes[k]))
                pool->MakeAhead(tablesBySize[k]);
}

void PoolingManager::buildMap() {
    // Clearing first lets the map be built again without its own old entries being taken for
    // duplicates.
    Dic_poolingDatas.clear();
    for (const PoolingData& d : poolingDatas) {
        if (Dic_poolingDatas.count(d.rawMaterial)) {
            bh::Log::error("level data: " + world().pathOf(object()) +
                           ": PoolingManager.poolingDatas lists " + toString(d.rawMaterial) +
                           " twice; the first entry is kept");
            continue;
        }
        Dic_poolingDatas[d.rawMaterial] = d.productPooling_Base;
    }
}

ProductPooling_base* PoolingManager::poolFor(RawMaterial rawMaterial) {
    // A request can arrive before this component's Start, so the map is built on demand; Start
    // later builds it again from the same list.
    if (Dic_poolingDatas.empty() && !poolingDatas.empty()) buildMap();
    auto it = Dic_poolingDatas.find(rawMaterial);
    // A listed kind whose pool handle is unset or dead ends up null here, and is logged just like
    // a kind that is not listed.
    ProductPooling_base* pool = it == Dic_poolingDatas.end() ? nullptr : it->second.get();
    if (!pool)
        bh::Log::error("level data: " + world().pathOf(object()) + ": no pool for " +
                       toString(rawMaterial));
    return pool;
}

ProductPooling_Coins* PoolingManager::coinPoolFor(CoinStack_Type t) {
    switch (t) {
        case CoinStack_Type::Small:
            return productPooling_Coins_Small.get();
        case CoinStack_Type::Medium:
            return productPooling_Coins_Medium.get();
        case CoinStack_Type::Large:
            return productPooling_Coins_Large.get();
    }
    // Reached only by a value outside the three sizes; unlike poolFor, nothing is logged, and an
    // unset pool slot also gives null.
    return nullptr;
}

bh::Object* PoolingManager::Instantiate(RawMaterial rawMaterial) {
    ProductPooling_base* pool = poolFor(rawMaterial);
    return pool ? pool->GetNextItem() : nullptr;
}

bh::Object* PoolingManager::Instantiate(RawMaterial rawMaterial, const bh::Object& SpawnPos) {
    ProductPooling_base* pool = poolFor(rawMaterial);
    return pool ? pool->GetNextItem(SpawnPos) : nullptr;
}

bh::Object* PoolingManager::InstantiateCoin(CoinStack_Type coinStack_Type) {
    ProductPooling_Coins* pool = coinPoolFor(coinStack_Type);
    return pool ? pool->GetNextItem() : nullptr;
}

void PoolingManager::Destroy(RawMaterial rawMaterial, bh::Object& obj) {
    if (ProductPooling_base* pool = poolFor(rawMaterial)) pool->AddToFreePool(obj);
}

void PoolingManager::Destroy_Coin(CoinStack_Type coinStack_Type, bh::Object& obj,
                                  std::vector<bh::Ref<SingleCoinTrigger>> singleCoinTriggers) {
    startSequence(resetCoins(coinStack_Type, &obj, std::move(singleCoinTriggers)));
}

// The parameters are taken by value because the sequence outlives the call that started it;
// references to the caller's handles could dangle after the first wait.
bh::Sequence PoolingManager::resetCoins(CoinStack_Type type, bh::Ref<bh::Object> stack,
                                        std::vector<bh::Ref<SingleCoinTrigger>> coins) {
    if (stack) stack->setActive(false);
    for (auto& coin : coins) {
        if (coin) coin->Reset();
        // The wait also follows a dead coin handle, so a list of 10 entries holds the stack back
        // for 10 frames.
        co_await bh::nextFrame();
    }
    // The stack may have been destroyed during the waits, so its handle is checked again before
    // use.
    if (!stack) co_return;
    if (ProductPooling_Coins* pool = coinPoolFor(type)) pool->AddToFreePool(*stack);
    // No wait separates this from the return to the pool, so the stack cannot be handed out with
    // the flag still unset.
    if (auto* trigger = stack->getComponent<CoinStackTrigger>()) trigger->oneTime = true;
}

BH_REGISTER_RECORD(PoolingData) {
    type.field("rawMaterial", &PoolingData::rawMaterial);
    type.field("productPooling_Base", &PoolingData::productPooling_Base);
}

BH_REGISTER_COMPONENT(PoolingManager) {
    type.field("poolingDatas", &PoolingManager::poolingDatas);
    type.field("productPooling_Coins_Small", &PoolingManager::productPooling_Coins_Small);
    type.field("productPooling_Coins_Medium", &PoolingManager::productPooling_Coins_Medium);
    type.field("productPooling_Coins_Large", &PoolingManager::productPooling_Coins_Large);
}
