#pragma once

/// One step of an upgrade ladder: the capacity at that level and the price of the next one. The
/// step at index L of a ladder describes level L; the last step's price is never charged.
struct Upgrade_Order {
    int UpgradationCost = 0;           ///< price of moving on to the next level
    int Max_Capacity_of_Products = 0;  ///< shelf places, or items a stack carries, at this level
    int Current_Capacity_of_Products = 0;  ///< free places (capacity minus products shown)
    int CurrentActive_Products = 0;        ///< products on the shelf (machines only)
    int Curr_UpgradationCost = 0;          ///< price still to pay at this level
};

// The player's, a waiter's and a worker's steps: the same five numbers, their own record names
// in the level data and the progress files.
struct Player_Upgrade_Order : Upgrade_Order {};
struct WaiterAI_Upgrade_Order : Upgrade_Order {};
struct WorkerAI_Upgrade_Order : Upgrade_Order {};
