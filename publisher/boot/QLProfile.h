#pragma once
// The built-in configuration: the document the game ships with, live until a fetched or locally
// saved one replaces it. An asset, "assets/config/<name>.json" (written by tools/levelgen_boot.py),
// in the remote document's own format; it holds no key.
#include <string>

#include "publisher/boot/AdsNetworkData.h"

class QLProfile {
  public:
    AdsNetworkData adsNetworkData;

    /// The profile of the asset `name`. A missing or unusable asset gives the default document,
    /// with an error naming the file.
    static QLProfile load(const std::string& name);
    /// "<assets>/config/<name>.json"
    static std::string assetPath(const std::string& name);
};
