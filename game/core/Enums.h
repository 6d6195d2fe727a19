#pragma once
// The game's vocabulary of item kinds and status values. The numbers are fixed: several are kept
// in progress files and compared across the game.
#include <cstdint>

enum class RawMaterial : int32_t {
    Burger = 0,
    Donut = 1,
    BrickPurple = 2,
    BrickRed = 3,
    None = 4,
    Box = 5,
    Table = 6,
    Sandwich = 7,
    Fish = 8,
    Sushi = 9,
    Lobster = 10,
    Coffee_Cup = 11,
    Corn = 12,
    CupCake = 13,
};
constexpr int kRawMaterialCount = 14;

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
