#pragma once

/// One step of a production area's upgrade ladder: the capacity at that level and the price of
/// the next one. The machine keeps the free and filled counts of the current step up to date.
struct Upgrade_Order {
    int UpgradationCost = 0;               ///< price of moving on to the next level
    int Max_Capacity_of_Products = 0;      ///< shelf places at this level
    int Current_Capacity_of_Products = 0;  ///< free places (capacity minus products shown)
    int CurrentActive_Products = 0;        ///< products on the shelf, as saved
    int Curr_UpgradationCost = 0;          ///< price still to pay at this level
};
