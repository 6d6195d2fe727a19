#pragma once
// ScreenCapture: a game asks for a picture of the screen; the front end that draws the window
// takes the request after its next frame and writes the PNG. Without a window nothing is taken.
#include <optional>
#include <string>

namespace bh {

class ScreenCapture {
  public:
    struct Request {
        std::string filename;  ///< where the PNG goes (relative to the working folder)
        int superSize = 1;     ///< the picture is this many times the window's size
    };
    /// Asks for the next frame as a PNG; a later request before it is taken replaces it.
    static void CaptureScreenshot(const std::string& filename, int superSize = 1);
    /// The request waiting, if any, which it clears (the front end).
    static std::optional<Request> take();
    static bool pending() { return pending_.has_value(); }

  private:
    static inline std::optional<Request> pending_;
};

}  // namespace bh
