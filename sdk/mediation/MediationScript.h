#pragma once
// How our mediation stand-in behaves: per format the fill, the load latency, the error of a
// failed load, display failures and the user's answer to a full-screen ad, plus the seed of its
// dice. Written one rule a line (`--ads-script FILE`, the driver's `adscript <rule>`):
//
//   seed 7                      the dice (the same seed and calls give the same run)
//   init 0.3 | init never       seconds until the SDK reports it has initialised
//   fill rewarded 0.8           chance that a load fills (0 to 1)
//   latency all 0.5 [2]         seconds from a load to its answer (uniform between the two)
//   error interstitial NoFill   the code of a load that does not fill
//   next rewarded fail ok fail:NoNetwork   the outcomes of the next loads, before the dice
//   displayfail rewarded 0.1    chance that a show fails to display
//   answer rewarded watched     the user's answer: watched (to the end), closed (early),
//                               user (waits for the close button or `adanswer`), never (the ad
//                               sends nothing after it is displayed), or
//   answer all random 0.7 [0.05]  watched with chance 0.7, never with 0.05, else closed
//   duration rewarded 15        seconds the ad runs to its end
//   close all 2                 seconds until an early close
//   click interstitial 0.5 [1]  chance that a shown ad is clicked, and seconds after display
//   reset                       back to these defaults
//
// A format is appopen, banner, interstitial, rewarded or all. `#` starts a comment.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "sdk/mediation/MediationTypes.h"

namespace sdk {

enum class AdAnswer : int { Watched = 0, Closed = 1, User = 2, Never = 3, Random = 4 };
const char* toString(AdAnswer answer);

struct LoadOutcome {
    bool fills = true;
    MediationErrorCode error = MediationErrorCode::NoFill;
};

struct FormatScript {
    double fill = 1.0;
    double latencyMin = 0.5, latencyMax = 0.5;  ///< seconds
    MediationErrorCode error = MediationErrorCode::NoFill;
    std::deque<LoadOutcome> next;
    double displayFail = 0.0;
    AdAnswer answer = AdAnswer::Watched;
    double watchChance = 1.0, neverChance = 0.0;  ///< for AdAnswer::Random
    double duration = 5.0;                        ///< seconds
    double closeAfter = 1.5;                      ///< seconds
    double clickChance = 0.0, clickAfter = 1.0;   ///< seconds after display
};

class MediationScript {
  public:
    uint64_t seed = 1;
    double initLatency = 0.3;  ///< seconds; negative: never
    std::array<FormatScript, kAdFormatCount> formats;

    FormatScript& of(AdFormat f) { return formats[static_cast<size_t>(f)]; }
    const FormatScript& of(AdFormat f) const { return formats[static_cast<size_t>(f)]; }

    /// Applies one rule line; returns "" or what is wrong with it (nothing changes then).
    std::string apply(std::string_view line);
    /// Applies every line of a script; on the first bad line stops with "line N: ..." in
    /// `error` and returns false (the lines before it stay applied).
    bool applyAll(std::string_view text, std::string& error);
    /// Reads a script file; false with the file's name and the problem in `error`.
    bool applyFile(const std::string& path, std::string& error);
};

}  // namespace sdk
