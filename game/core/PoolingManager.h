#pragma once
// The level's single entry point to its object pools: one per item kind, three for coin stacks.
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"
#include "game/core/Enums.h"
#include "game/core/Helper_Systems_Singleton.h"
#include "game/core/ProductPooling_Coins.h"

class SingleCoinTrigger;

struct PoolingData {
    RawMaterial rawMaterial = RawMaterial::None;
    bh::Ref<ProductPooling_base> productPooling_Base;
};

class PoolingManager : public Helper_Systems::Singleton<PoolingManager> {
    BH_COMPONENT(PoolingManager)
  public:
    std::vector<PoolingData> poolingDatas;
    std::unordered_map<RawMaterial, bh::Ref<ProductPooling_base>> Dic_poolingDatas;
    bh::Ref<ProductPooling_Coins> productPooling_Coins_Small;
    bh::Ref<ProductPooling_Coins> productPooling_Coins_Medium;
    bh::Ref<ProductPooling_Coins> productPooling_Coins_Large;

    void Start() override;

    /// A free object of the kind, activated; null (logged) when the level pools no such kind.
    bh::Object* Instantiate(RawMaterial rawMaterial);
    bh::Object* Instantiate(RawMaterial rawMaterial, const bh::Object& SpawnPos);
    bh::Object* InstantiateCoin(CoinStack_Type coinStack_Type);
    void Destroy(RawMaterial rawMaterial, bh::Object& obj);
    /// Gives a collected coin stack back: deactivates it, resets one coin per frame, then
    /// returns it to the pool of its size and makes it collectable again.
    void Destroy_Coin(CoinStack_Type coinStack_Type, bh::Object& obj,
                      std::vector<bh::Ref<SingleCoinTrigger>> singleCoinTriggers);

    /// The pool of a kind, or null (logged as a level-data error).
    ProductPooling_base* poolFor(RawMaterial rawMaterial);
    ProductPooling_Coins* coinPoolFor(CoinStack_Type coinStack_Type);

  private:
    void buildMap();
    void makeCoinStacksAhead();
    bh::Sequence resetCoins(CoinStack_Type type, bh::Ref<bh::Object> stack,
                            std::vector<bh::Ref<SingleCoinTrigger>> coins);
};
