#pragma once
// The publisher layer's direct analytics events. Every call does nothing until analytics is
// authorised (Quillory_GA_API_Initializer).
#include <string>

class Quillory_GA_Events {
  public:
    static bool IsAuthrizedToSendData();

    static void OnGameLaunch();
    static void OnLevelStart();
    static void OnLevelComplete();
    static void OnLevelFail();
    /// Design event "LevelStart_<LevelID>".
    static void OnLevelStart(int LevelID);
    /// Progression Complete "LevelComplete<LevelID>".
    static void OnLevelComplete(int LevelID);
    /// Progression Fail "LevelFail<LevelID>".
    static void OnLevelFail(int LevelID);
    static void SendCustomEvent(const std::string& eventInfo);
    static void SendCustomEvent(const std::string& eventInfo, float eventValue);
};
