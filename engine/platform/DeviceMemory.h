#pragma once
// The device's memory figures from the system's memory report ("/proc/meminfo"): total, free and
// available memory in kilobytes. A world system, so tests and the driver can point it at a report
// of their own (--meminfo FILE).
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace bh {

struct MemoryFigures {
    long long totalKb = 0;
    long long freeKb = 0;
    long long availableKb = 0;
};

class DeviceMemory : public WorldSystem {
  public:
    explicit DeviceMemory(World&) {}

    std::string reportPath = "/proc/meminfo";

    /// Reads the report; false (figures untouched, `error` set) when it cannot be read or lacks
    /// the total line.
    bool read(MemoryFigures& out, std::string* error = nullptr) const;
    /// Parses a report's text: the "MemTotal", "MemFree" and "MemAvailable" lines, names matched
    /// without regard to letter case, values in kB. False when there is no total.
    static bool parse(std::string_view text, MemoryFigures& out);
};

}  // namespace bh
