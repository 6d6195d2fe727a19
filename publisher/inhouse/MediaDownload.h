#pragma once
// What the two media surfaces (ImageDownloader, VideoDownloader) share: a download of one media
// URL with at most three tries, waiting 1 s and then 2 s between them. Tries that fail with a
// refusal that will not change (a bad URL, a body over the cap) are not repeated.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/HttpRequest.h"
#include "engine/seq/Sequence.h"

namespace inhouse {

constexpr int kMaxTries = 3;
/// Wall-clock seconds before the second and third try.
constexpr double kBackoffSeconds[kMaxTries] = {0, 1, 2};

/// One try's outcome as the surfaces see it: the bytes, or why not.
struct Download {
    bool ok = false;
    std::string bytes;
    std::string error;
    bool retryable = true;
};

/// Runs the tries as a sequence of `owner` (stopped with it) and calls `done` once, unless
/// `stillWanted` turns false first (a newer load), in which case nothing more happens.
/// `accept` checks a downloaded body (false with a reason: the try counts as failed).
bh::Sequence downloadWithRetries(bh::Component& owner, std::string url, double timeoutSeconds,
                                 size_t maxBytes, std::function<bool()> stillWanted,
                                 std::function<bool(const std::string&, std::string&)> accept,
                                 std::function<void(Download)> done);

}  // namespace inhouse
