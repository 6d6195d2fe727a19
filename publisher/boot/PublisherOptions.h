#pragma once
// Settings the application gives the publisher layer at start (a world system:
// world.system<QL::PublisherOptions>()).
#include <string>

#include "engine/core/World.h"

namespace QL {

#ifdef BUNHOUSE_DEVELOPER
inline constexpr bool kDeveloperBuild = true;
#else
inline constexpr bool kDeveloperBuild = false;
#endif

class PublisherOptions : public bh::WorldSystem {
  public:
    explicit PublisherOptions(bh::World&) {}

    /// Replaces the boot scene's live configuration URL (--config-url); empty: the scene's.
    std::string configUrl;
    /// A developer build honours "AdsTestFile" (the test endpoint, forced test ads). Set from
    /// the build (-DBUNHOUSE_DEVELOPER=ON); tests may set it to try either kind.
    bool developerBuild = kDeveloperBuild;
};

}  // namespace QL
