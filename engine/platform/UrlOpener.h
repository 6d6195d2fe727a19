#pragma once
// Opening a link in the system's browser. Only https links pass (isSafeLink); the front end
// installs the handler that hands them to the desktop (openWithDesktopHandler, `xdg-open`, run
// without a shell), and with no handler (headless runs, tests) a link is only counted and
// logged. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bh {

class UrlOpener {
  public:
    /// Returns whether the link was handed on.
    using Handler = std::function<bool(const std::string& url)>;

    /// Opens `url` when it is a safe link; false (with a logged warning) otherwise or when the
    /// handler fails.
    static bool open(std::string_view url);
    /// Replaces the handler; an empty one removes it.
    static void setHandler(Handler handler);
    /// An https URL with a host, of printable characters only, at most 2,048 bytes.
    static bool isSafeLink(std::string_view url);
    /// Starts `xdg-open url` in the background (no shell; the URL is one argument).
    static bool openWithDesktopHandler(const std::string& url);

    /// Safe links asked for since start (or resetCounts), and the last one: tests and tools.
    static uint64_t openCount();
    static const std::string& lastLink();
    static void resetCounts();
};

}  // namespace bh
