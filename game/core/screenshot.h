#pragma once
// Capture tool: the S key saves the screen as "shot_<seconds>.png" at twice the window's size,
// through the front end (ScreenCapture). TakeAShot does the same once and clears itself.
#include <string>

#include "engine/core/Component.h"

class screenshot : public bh::Component {
    BH_COMPONENT(screenshot)
  public:
    bool TakeAShot = false;

    void Update() override;
    /// The file name of a shot taken `seconds` into the run.
    static std::string fileName(double seconds);
};
