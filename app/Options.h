#pragma once
// Command-line flags of the `bunhouse` executable.
#include <optional>
#include <string>
#include <vector>

namespace app {

/// The longest --seconds run: one simulated hour (App::kMaxRunSeconds).
inline constexpr int kMaxSeconds = 3600;

struct Options {
    bool headless = false;
    bool driver = false;
    bool checkScenes = false;
    bool benchRender = false;
    bool help = false;
    bool status = false;            ///< headless in real time with a live status line
    std::optional<double> seconds;  ///< run this many simulated seconds, then exit
    uint64_t seed = 1;
    std::string dataDir;    ///< empty: the default data folder
    std::string assetsDir;  ///< empty: the built-in assets folder
    std::string logLevel;   ///< empty: quiet when headless, debug in a window
    std::string screenshot;
    std::string analyticsUrl;            ///< empty: the analytics settings object's collector
    std::string authorScene, authorOut;  ///< --rebuild-gather-lists SCENE OUT
    int level = 0;                       ///< 1-based level to start in (0: the saved one)
    int frames = 600;
    std::string configUrl;     ///< replaces the live configuration URL (tests)
    std::string caFile;        ///< a PEM file trusted on top of the system's certificates
    std::string promoMedia;    ///< a local picture or video shown on the promotion card (demos)
    int consent = 3;           ///< the tracking-consent stand-in's answer (0 to 3; 3 authorised)
    bool acceptTerms = false;  ///< press Accept on the privacy screen as soon as it can be
    std::optional<std::string> pingAddress;  ///< the ping watch's address (numeric; "" for none)
    std::optional<std::string> consoleCode;  ///< the log console's access code ("" disables it)
    std::string meminfo;                     ///< a memory report read instead of /proc/meminfo
    std::string network;                     ///< "online" or "offline": scripted reachability
    std::string adsScript;  ///< the ad mediation stand-in's rules (sdk/mediation/MediationScript.h)
    bool bot = false;       ///< the autoplay bot plays (headless)
    int firstLevel = 1, lastLevel = 5;  ///< --levels A-B
    std::string reportDir;              ///< the bot's trace goes here (empty: none)
    std::optional<double> hours;        ///< a soak: the level cycle for this many simulated hours
    std::string driverScript;           ///< driver commands run before the rest (answers discarded)
    /// A run with nobody to press the privacy screen's Accept: --accept-terms, --seconds,
    /// headless without the driver, --bench-render.
    bool acceptsTermsItself() const {
        return acceptTerms || seconds.has_value() || (headless && !driver) || benchRender;
    }
};

/// Parses argv; on a bad flag returns false with a one-line message in `error`.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* usageText();

}  // namespace app
