/*
 * Answers the ad layer's questions about ping and memory, with a set override winning over the
 * device's own reading.
 */
#include "publisher/ads/AdsSignals.h"

#include "publisher/ads/AssignAdIds.h"
#include "publisher/boot/DeviceInfo.h"
#include "publisher/boot/QL_PingResponce.h"

int AdsSignals::lastPing() {
    return pingOverride ? *pingOverride : QL_PingResponce::ping;
}

bool AdsSignals::pingIsFine() {
    if (!pingOverride) return QL_PingResponce::IsPineFine();
    AssignAdIds* ids = AssignAdIds::Instance();
    // Without an AssignAdIds the default limit applies. A ping equal to the limit is not fine.
    const int limit = ids ? ids->adsNetwork().minPingForMAX : AdsNetworkData{}.minPingForMAX;
    return *pingOverride < limit;
}

int AdsSignals::totalMemoryKb() {
    return memoryOverride ? *memoryOverride : DeviceInfo::Instance()->getTotalRam();
}
