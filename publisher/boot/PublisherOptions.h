#pragma once
// Settings the application gives the publisher layer at start (a world system:
// world.system<QL::PublisherOptions>()).
#include <optional>
#include <string>

#include "engine/core/World.h"

namespace QL {

#ifdef BUNHOUSE_DEVELOPER
inline constexpr bool kDeveloperBuild = true;
#else
inline constexpr bool kDeveloperBuild = false;
#endif
// The log console's access code of a developer build with no code set (the build's
// BUNHOUSE_DEV_CONSOLE_CODE); a release build has none, so its console is off by default.
#if defined(BUNHOUSE_DEVELOPER) && defined(BUNHOUSE_DEV_CONSOLE_CODE)
inline constexpr const char* kDeveloperConsoleCode = BUNHOUSE_DEV_CONSOLE_CODE;
#else
inline constexpr const char* kDeveloperConsoleCode = "";
#endif

class PublisherOptions : public bh::WorldSystem {
  public:
    explicit PublisherOptions(bh::World&) {}

    /// Replaces the boot scene's live configuration URL (--config-url); empty: the scene's.
    std::string configUrl;
    /// A developer build honours "AdsTestFile" (the test endpoint, forced test ads). Set from
    /// the build (-DBUNHOUSE_DEVELOPER=ON); tests may set it to try either kind.
    bool developerBuild = kDeveloperBuild;
    /// Replaces the ping watch's address (--ping-address); unset: the boot scene's.
    std::optional<std::string> pingAddress;
    /// The log console's access code (--console-code); unset: the preference store's, else the
    /// scene's in a developer build. Never logged or shown.
    std::optional<std::string> consoleCode;
    /// The code a developer build falls back on (tests may set it).
    std::string developerConsoleCode = kDeveloperConsoleCode;
};

}  // namespace QL
