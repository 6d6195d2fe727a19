/*
 * Converts item kinds to names and stored numbers to kinds, and registers the game's enumerations.
 * The name table and the number check expand from BH_RAW_MATERIALS, so a new kind is added in that
 * list alone.
 */
#include "game/core/Enums.h"

namespace {

#define BH_RAW_MATERIAL_NUMBER(name, number) number,
constexpr int32_t kRawMaterialNumbers[] = {BH_RAW_MATERIALS(BH_RAW_MATERIAL_NUMBER)};
#undef BH_RAW_MATERIAL_NUMBER

// Evaluated by the static_assert while compiling: giving Donut the number 2 would fail at index 1
// and stop the build.
constexpr bool numberedInOrder() {
    for (int i = 0; i < kRawMaterialCount; ++i)
        if (kRawMaterialNumbers[i] != i) return false;
    return true;
}
// The name table below is indexed by number.
static_assert(numberedInOrder(), "BH_RAW_MATERIALS must number its kinds 0, 1, 2, ... in order");

#define BH_RAW_MATERIAL_NAME(name, number) #name,
constexpr const char* kRawMaterialNames[kRawMaterialCount] = {
    BH_RAW_MATERIALS(BH_RAW_MATERIAL_NAME)};
#undef BH_RAW_MATERIAL_NAME

}  // namespace

// Values outside the table, such as -1 or 14, also read as None.
const char* toString(RawMaterial m) {
    int v = static_cast<int>(m);
    return v >= 0 && v < kRawMaterialCount ? kRawMaterialNames[v] : "None";
}

// The range test comes before the cast: 13 gives CupCake, while 14 gives None, whose own number is
// 4.
RawMaterial rawMaterialFromInt(int32_t v) {
    return v >= 0 && v < kRawMaterialCount ? static_cast<RawMaterial>(v) : RawMaterial::None;
}

#include "engine/data/Register.h"

#define BH_RAW_MATERIAL_ENTRY(name, number) {#name, number},
BH_REGISTER_ENUM(RawMaterial, {BH_RAW_MATERIALS(BH_RAW_MATERIAL_ENTRY)});
#undef BH_RAW_MATERIAL_ENTRY
// These pairs are written by hand, so a change to an enumeration in the header must be repeated
// here.
BH_REGISTER_ENUM(Status, {{"Locked", 0}, {"Unlocked", 1}});
BH_REGISTER_ENUM(TableStatus, {{"Locked", 0}, {"Free", 1}, {"Occupied", 2}});
BH_REGISTER_ENUM(CustomerStatus, {{"Eating", 0}, {"NotEating", 1}});
BH_REGISTER_ENUM(WaiterStatus, {{"Idle", 0}, {"Serving", 1}});
BH_REGISTER_ENUM(CoinStack_Type, {{"Small", 0}, {"Medium", 1}, {"Large", 2}});
BH_REGISTER_ENUM(AnimationType, {{"Idle", 0}, {"IsWalking", 1}});
