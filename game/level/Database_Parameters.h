#pragma once
// The records of the progress files, one per station, members in the files' order. The
// reference members mean nothing in a later run: they are written (the area's path in its
// scene, or null) and never read back.
#include "engine/core/Handle.h"
#include "game/core/Enums.h"
#include "game/progression/Upgrade_Order.h"

class UnlockedParameters_Base;

struct Database_Parameter_Unlock {
    bh::Ref<UnlockedParameters_Base> unlockedParameters_Base;
    Status areaStatus = Status::Locked;
    int Area_Unlock_Cost = 0;
    bool isUnlockedOnce = false;
    bool IsPrimaryUnlocked = false;
};

struct Database_Parameter_Upgrades {
    Upgrade_Order current_upgrade_Orders;
    int Max_Capacity_of_Products = 0;  ///< never set
    int UpgradeCost = 0;               ///< never set
    int Current_UpgradeLevel = 0;
};

/// The player's, a waiter's or a worker's record (the same members; the step member's name
/// differs by kind).
struct Database_Parameters_Stack_Upgrade {
    Upgrade_Order current_Order;
    int Max_Capacity_of_Product_in_Player = 0;  ///< never set
    int Curr_Capacity_of_Product_in_Player = 0;
    int Current_Player_UpgradeLevel = 0;
};
using Database_Parameters_Player_Upgrade = Database_Parameters_Stack_Upgrade;
using Database_Parameters_Waiter_Upgrade = Database_Parameters_Stack_Upgrade;
using Database_Parameters_Worker_Upgrade = Database_Parameters_Stack_Upgrade;
