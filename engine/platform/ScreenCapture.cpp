#include "engine/platform/ScreenCapture.h"

#include <algorithm>

namespace bh {

void ScreenCapture::CaptureScreenshot(const std::string& filename, int superSize) {
    // A picture more than four times the window would be a few hundred megabytes.
    pending_ = Request{filename, std::clamp(superSize, 1, 4)};
}

std::optional<ScreenCapture::Request> ScreenCapture::take() {
    std::optional<Request> r = std::move(pending_);
    pending_.reset();
    return r;
}

}  // namespace bh
