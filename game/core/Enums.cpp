#include "game/core/Enums.h"

static const char* const kRawMaterialNames[kRawMaterialCount] = {
    "Burger",   "Donut", "BrickPurple", "BrickRed", "None",       "Box",  "Table",
    "Sandwich", "Fish",  "Sushi",       "Lobster",  "Coffee_Cup", "Corn", "CupCake"};

const char* toString(RawMaterial m) {
    int v = static_cast<int>(m);
    return v >= 0 && v < kRawMaterialCount ? kRawMaterialNames[v] : "None";
}

RawMaterial rawMaterialFromInt(int32_t v) {
    return v >= 0 && v < kRawMaterialCount ? static_cast<RawMaterial>(v) : RawMaterial::None;
}

#include "engine/data/Register.h"

BH_REGISTER_ENUM(RawMaterial, {{"Burger", 0},
                               {"Donut", 1},
                               {"BrickPurple", 2},
                               {"BrickRed", 3},
                               {"None", 4},
                               {"Box", 5},
                               {"Table", 6},
                               {"Sandwich", 7},
                               {"Fish", 8},
                               {"Sushi", 9},
                               {"Lobster", 10},
                               {"Coffee_Cup", 11},
                               {"Corn", 12},
                               {"CupCake", 13}});
BH_REGISTER_ENUM(Status, {{"Locked", 0}, {"Unlocked", 1}});
BH_REGISTER_ENUM(TableStatus, {{"Locked", 0}, {"Free", 1}, {"Occupied", 2}});
BH_REGISTER_ENUM(CustomerStatus, {{"Eating", 0}, {"NotEating", 1}});
BH_REGISTER_ENUM(WaiterStatus, {{"Idle", 0}, {"Serving", 1}});
BH_REGISTER_ENUM(CoinStack_Type, {{"Small", 0}, {"Medium", 1}, {"Large", 2}});
BH_REGISTER_ENUM(AnimationType, {{"Idle", 0}, {"IsWalking", 1}});
