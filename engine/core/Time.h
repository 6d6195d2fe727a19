#pragma once
#include <cstdint>

namespace bh {

/// The clock of one world. Seconds throughout.
struct Time {
    float deltaTime = 0;  ///< scaled duration of this frame (fixedDeltaTime inside a physics step)
    float unscaledDeltaTime = 0;   ///< duration of this frame ignoring timeScale
    float fixedDeltaTime = 0.02f;  ///< physics step
    float timeScale = 1;
    double time = 0;                  ///< scaled time since start, at the start of this frame
    double fixedTime = 0;             ///< scaled time of the current or last physics step
    double unscaledTime = 0;          ///< unscaled time since start
    double realtimeSinceStartup = 0;  ///< real seconds (simulated in headless runs)
    int64_t frameCount = 0;
    int targetFrameRate = -1;  ///< requested frames per second; -1 means the platform's default
    bool inFixedStep = false;
    int maxStepsPerFrame = 8;  ///< physics steps one long frame may run before time is dropped
};

}  // namespace bh
