/*
 * Turns the level's list of item kinds into a map and answers lookups from it. The map is built at
 * Start, or by a lookup that comes earlier, and errors in the data are logged with the object's
 * path in the world.
 */
#include "game/core/All_Raw_Material_Info.h"

#include <string>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"

void All_Raw_Material_Info::Ini_Dic() {
    Dic_allProducts.clear();
    for (const RawMaterial_info& info : allProducts) {
        // Tested before the write, because the assignment below would replace the first entry.
        if (Dic_allProducts.count(info.rawMaterial)) {
            bh::Log::error(std::string("level data: ") + world().pathOf(object()) +
                           ": All_Raw_Material_Info.allProducts lists " +
                           toString(info.rawMaterial) + " twice; the first entry is kept");
            continue;
        }
        Dic_allProducts[info.rawMaterial] = info;
    }
}

const RawMaterial_info* All_Raw_Material_Info::get_ProductInfo(RawMaterial rawMaterial) {
    // An empty map beside a filled list means it is not built yet; an empty list goes straight on
    // to the error.
    if (Dic_allProducts.empty() && !allProducts.empty()) Ini_Dic();
    auto it = Dic_allProducts.find(rawMaterial);
    // Points into the map, so it must not be kept across a call of Ini_Dic, which clears the
    // entries.
    if (it != Dic_allProducts.end()) return &it->second;
    bh::Log::error(std::string("level data: ") + world().pathOf(object()) +
                   ": All_Raw_Material_Info.allProducts has no entry for " + toString(rawMaterial));
    return nullptr;
}

BH_REGISTER_RECORD(RawMaterial_info) {
    type.field("rawMaterial", &RawMaterial_info::rawMaterial);
    type.field("materialPrefeb", &RawMaterial_info::materialPrefeb);
    type.field("rawMaterial_Icon", &RawMaterial_info::rawMaterial_Icon);
}

BH_REGISTER_RECORD(BrickInfo_info) {
    type.field("rawMaterial", &BrickInfo_info::rawMaterial);
    type.field("Brick", &BrickInfo_info::Brick);
}

BH_REGISTER_COMPONENT(All_Raw_Material_Info) {
    type.field("allProducts", &All_Raw_Material_Info::allProducts);
}
