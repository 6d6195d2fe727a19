#pragma once
// The gameplay analytics sender: the same gate and events as Quillory_GA_Events, plus the
// helper unlock and upgrade events with an integer value.
#include <string>

namespace TarnGA {

class GA_Events_Tarn {
  public:
    static bool IsAuthrizedToSendData();

    static void OnGameLaunch();
    static void OnLevelStart();
    /// Design event "LevelStart_<LevelID>" (not a progression event).
    static void OnLevelStart(int LevelID);
    static void OnLevelComplete();
    /// Progression Complete "LevelComplete<LevelID>".
    static void OnLevelComplete(int LevelID);
    static void OnLevelFail();
    static void OnLevelFail(int LevelID);
    static void SendCustomEvent(const std::string& eventInfo);
    static void SendCustomEvent(const std::string& eventInfo, float eventValue);
    /// Design event `eventInfo` with the value as a float.
    static void Send_Helper_Unlock_OR_Upgrade_Event(const std::string& eventInfo, int eventValue);

    /// Called with every custom event, whether or not it is sent (tests, developer tools).
    static inline void (*customEventTap)(const std::string& eventInfo) = nullptr;

    /// The last level-start report, whether or not it was sent (tests, developer tools).
    static inline int lastLevelStart = -1;
    static inline int levelStartCount = 0;

    /// A level that starts before the tracking-consent prompt has answered (a returning player's
    /// game scene can load while the configuration is still on its way) has its report held,
    /// not dropped: the answer sends it when it allows analytics and forgets it otherwise.
    static void ConsentAnswered(bool authorised);
    static inline int heldLevelStart = -1;
    static inline bool consentSettled = false;
};

}  // namespace TarnGA

// Gameplay code calls the sender by its class name.
using TarnGA::GA_Events_Tarn;
