#pragma once
// Settings of a third ad network that nothing implements (part of AdsNetworkData). Its ids are
// private and not part of the document.
#include <cstdint>
#include <string>

struct ThirdAdNetworkSetting {
    bool IsNetworkEnable = false;
    int32_t executionOrder = 0;

    /// Copies the Android id into the plain id and returns it.
    const std::string& getAdId() {
        adId = androidAdId;
        return adId;
    }

  private:
    std::string adId;
    std::string iosAdId;
    std::string androidAdId;
};
