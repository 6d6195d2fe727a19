#pragma once
// What the ad layer reads from the device: whether the last ping allows rewarded ads
// (QL_PingResponce) and the total memory figure that decides whether the mediation SDK starts
// (DeviceInfo). Tests pin either value.
#include <optional>

class AdsSignals {
  public:
    /// The last ping in milliseconds (0 before the first answer, 9999 after a time-out).
    static int lastPing();
    /// Whether lastPing() < the live configuration's minPingForMAX.
    static bool pingIsFine();
    /// The device's total memory in kilobytes (0 when the report cannot be read).
    static int totalMemoryKb();

    static inline std::optional<int> pingOverride;
    static inline std::optional<int> memoryOverride;
};
