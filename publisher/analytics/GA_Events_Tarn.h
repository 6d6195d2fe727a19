#pragma once
// The gameplay analytics sender. Gameplay calls these; the events are queued and sent by the
// analytics layer once it is in place, and until then they go nowhere.
#include <string>

class GA_Events_Tarn {
  public:
    static void OnLevelStart(int LevelID);
    static void OnLevelComplete(int LevelID);
    static void SendCustomEvent(const std::string& eventInfo);
    /// The last level-start report, for tests and the developer tools.
    static inline int lastLevelStart = -1;
    static inline int levelStartCount = 0;
};
