#pragma once
// The windowed front end of `bunhouse`: a window that draws the game and takes the player's
// input, or one offscreen frame written to a PNG (--screenshot), or a render benchmark
// (--bench-render). SDL is started only here, so the headless paths never need a display.
#include <string>

#include "app/App.h"
#include "app/Options.h"

namespace app {

struct DesktopOptions {
    int width = 540;  ///< window size in pixels (portrait by default)
    int height = 960;
    std::string screenshot;  ///< write one frame to this PNG after `seconds`, then exit
    double seconds = 0;      ///< simulated seconds before the screenshot or the benchmark
    bool benchRender = false;
    int frames = 600;  ///< frames the benchmark draws
    bool vsync = true;
};

/// The window settings that the command-line flags ask for.
DesktopOptions desktopOptionsFrom(const Options& options);

/// Runs `game` (already initialised and started) in a window until the player quits, or takes
/// the screenshot, or runs the benchmark. Returns the process exit code; without a display it
/// prints one line saying so and returns 1 (screenshots and benchmarks then try SDL's
/// offscreen driver first).
int runDesktop(App& game, const DesktopOptions& options);

}  // namespace app
