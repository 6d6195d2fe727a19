#include "publisher/ads/AdsSignals.h"

#include <fstream>
#include <string>

#include "publisher/ads/AssignAdIds.h"

int AdsSignals::lastPing() {
    if (pingOverride) return *pingOverride;
    return 0;
}

bool AdsSignals::pingIsFine() {
    AssignAdIds* ids = AssignAdIds::Instance();
    const int limit = ids ? ids->adsNetwork().minPingForMAX : AdsNetworkData{}.minPingForMAX;
    return lastPing() < limit;
}

int AdsSignals::totalMemoryKb() {
    if (memoryOverride) return *memoryOverride;
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long kb = 0;
    while (in >> key >> kb) {
        if (key == "MemTotal:") return kb > 2147483647LL ? 2147483647 : static_cast<int>(kb);
        in.ignore(256, '\n');
    }
    return 0;
}
