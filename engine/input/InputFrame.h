#pragma once
// Hooks the process-wide Input into one world's frame: Input::newFrame() runs at the start of
// every frame (Phase::Input). Components that read key edges make it with
// world.system<InputFrame>(); front ends may too.
#include "engine/core/World.h"

namespace bh {

class InputFrame : public WorldSystem {
  public:
    explicit InputFrame(World& world);
};

}  // namespace bh
