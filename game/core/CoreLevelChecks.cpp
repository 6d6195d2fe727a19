// Level-data rules of the item catalogue and the pools.
#include <set>

#include "game/core/All_Raw_Material_Info.h"
#include "game/core/Item.h"
#include "game/core/LevelCheck.h"
#include "game/core/PoolingManager.h"
#include "game/production/ProductionArea_Base.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/progression/UnlockedParameters_Base.h"

namespace {
/// The kinds the scene's stations and areas make or hold.
std::set<RawMaterial> kindsUsed(bh::Scene& scene) {
    // A set, so a kind shared by several stations is checked once. None is left out of both loops
    // because it needs no template or pool.
    std::set<RawMaterial> used;
    for (auto* a : componentsInScene<ProductionArea_Base>(scene))
        if (a->rawMaterial != RawMaterial::None) used.insert(a->rawMaterial);
    for (auto* u : componentsInScene<UnlockedParameters_Base>(scene))
        if (u->Production_Item != RawMaterial::None) used.insert(u->Production_Item);
    return used;
}
}  // namespace

// Checks the list against itself first, then against the kinds in use. The second loop relies on
// seen being complete, so it must stay after the first. A scene without a catalogue reports
// nothing here.
BH_LEVEL_CHECK(catalogueListsEveryKindOnce) {
    for (auto* cat : componentsInScene<All_Raw_Material_Info>(scene)) {
        std::set<RawMaterial> seen;
        for (const RawMaterial_info& info : cat->allProducts) {
            // insert yields false when the kind is already in the set, so a kind listed three
            // times gives two errors.
            if (!seen.insert(info.rawMaterial).second)
                report.error(cat->object(), "All_Raw_Material_Info", "allProducts",
                             std::string("lists ") + toString(info.rawMaterial) + " twice");
            if (info.materialPrefeb.empty())
                report.error(cat->object(), "All_Raw_Material_Info", "allProducts",
                             std::string("the entry for ") + toString(info.rawMaterial) +
                                 " names no template");
        }
        for (RawMaterial kind : kindsUsed(scene))
            if (!seen.count(kind))
                report.error(
                    cat->object(), "All_Raw_Material_Info", "allProducts",
                    std::string("has no entry for ") + toString(kind) + ", which the level uses");
    }
}

// Has the same two stages as the catalogue check, then looks at the coin pools and at each pool's
// own template.
BH_LEVEL_CHECK(poolsListEveryKindOnce) {
    for (auto* pm : componentsInScene<PoolingManager>(scene)) {
        std::set<RawMaterial> seen;
        for (const PoolingData& d : pm->poolingDatas) {
            if (!seen.insert(d.rawMaterial).second)
                report.error(pm->object(), "PoolingManager", "poolingDatas",
                             std::string("lists ") + toString(d.rawMaterial) + " twice");
            if (!d.productPooling_Base)
                report.error(
                    pm->object(), "PoolingManager", "poolingDatas",
                    std::string("the entry for ") + toString(d.rawMaterial) + " names no pool");
        }
        // A fresh set for each manager, which can therefore be extended below.
        std::set<RawMaterial> needed = kindsUsed(scene);
        // Box is required by the mere presence of a box area, whatever kinds the stations name.
        // Only the pool check adds this demand; the catalogue check does not.
        if (!componentsInScene<ProductionArea_Boxes>(scene).empty())
            needed.insert(RawMaterial::Box);
        for (RawMaterial kind : needed)
            if (!seen.count(kind))
                report.error(
                    pm->object(), "PoolingManager", "poolingDatas",
                    std::string("has no pool for ") + toString(kind) + ", which the level uses");
        // Runs parallel to coinPools below: the name at index i must belong to the pool at index
        // i, or the error would point to the wrong field.
        const char* coinFields[] = {"productPooling_Coins_Small", "productPooling_Coins_Medium",
                                    "productPooling_Coins_Large"};
        // Holds the addresses of the handles, so the loop's star reads the handle itself and the
        // negation tests whether it is set.
        const bh::Ref<ProductPooling_Coins>* coinPools[] = {&pm->productPooling_Coins_Small,
                                                            &pm->productPooling_Coins_Medium,
                                                            &pm->productPooling_Coins_Large};
        for (int i = 0; i < 3; ++i)
            if (!*coinPools[i])
                report.error(pm->object(), "PoolingManager", coinFields[i], "is not set");
    }
    // Stands outside the manager loop, so a pool is checked even if no manager lists it, and is
    // reported once however many managers there are.
    for (auto* pool : componentsInScene<ProductPooling_base>(scene))
        if (pool->ItemToPool.empty())
            report.error(pool->object(), std::string(pool->typeName()), "ItemToPool",
                         "names no template");
}
