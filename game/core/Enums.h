#pragma once
// The game's vocabulary of item kinds and status values. The numbers are fixed: several are kept
// in progress files and compared across the game.
#include <cstdint>

// Every item kind with its number, X(name, number), the one list the enumeration, its names and
// tools/levelgen.py are made from. A kind keeps its number for good (progress files store it)
// and new kinds go at the end: the numbers run 0, 1, 2, ... in this order.
#define BH_RAW_MATERIALS(X) \
    X(Burger, 0)            \
    X(Donut, 1)             \
    X(BrickPurple, 2)       \
    X(BrickRed, 3)          \
    X(None, 4)              \
    X(Box, 5)               \
    X(Table, 6)             \
    X(Sandwich, 7)          \
    X(Fish, 8)              \
    X(Sushi, 9)             \
    X(Lobster, 10)          \
    X(Coffee_Cup, 11)       \
    X(Corn, 12)             \
    X(CupCake, 13)

#define BH_RAW_MATERIAL_ENUMERATOR(name, number) name = number,
enum class RawMaterial : int32_t { BH_RAW_MATERIALS(BH_RAW_MATERIAL_ENUMERATOR) };
#undef BH_RAW_MATERIAL_ENUMERATOR

#define BH_RAW_MATERIAL_ONE(name, number) +1
constexpr int kRawMaterialCount = 0 BH_RAW_MATERIALS(BH_RAW_MATERIAL_ONE);
#undef BH_RAW_MATERIAL_ONE

enum class Status : int32_t { Locked = 0, Unlocked = 1 };
enum class TableStatus : int32_t { Locked = 0, Free = 1, Occupied = 2 };
enum class CustomerStatus : int32_t { Eating = 0, NotEating = 1 };
enum class WaiterStatus : int32_t { Idle = 0, Serving = 1 };
enum class CoinStack_Type : int32_t { Small = 0, Medium = 1, Large = 2 };
enum class AnimationType : int32_t { Idle = 0, IsWalking = 1 };

/// The name of a kind as the level data and the logs write it ("Burger", "Coffee_Cup", ...).
const char* toString(RawMaterial m);
/// Maps a stored number back to a kind; numbers outside the table read as None.
RawMaterial rawMaterialFromInt(int32_t v);
