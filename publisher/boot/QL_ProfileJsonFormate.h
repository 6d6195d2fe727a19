/*
 * A plain record of strings with no logic: each field starts empty, and QL_Profile collects such
 * records in its `root` vector.
 */
#pragma once
// One game's id sheet; held, not used.
#include <string>

struct QL_ProfileJsonFormate {
    std::string Game_Name_AppleStore, Status, APPLE_APP_ID, SDK_KEY, SECRET_KEY, GAME_KEY,
        BUNDLE_ID, APPLOVIN_Banner_ID, APPLOVIN_AppOpen_ID, APPLOVIN_Interstitial_ID,
        APPLOVIN_Reward_ID, ADMOB_AppID, ADDMOB_Banner_ID, ADMOB_APPOPEN_ID, ADDMOB_Interstitial_ID,
        ADDMOB_Interstitial_High_1, ADDMOB_Interstitial_High_2, ADDMOB_Rewarded_ID,
        ADDMOB_Rewarded_High_1, ADDMOB_Rewarded_High_2;
};
