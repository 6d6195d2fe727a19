#pragma once
// Hooks the input of a world's context into the world's frame: the key edges advance at the start
// of every frame (Phase::Input). Components that read key edges make it with
// world.system<InputFrame>(); front ends may too.
#include "engine/core/World.h"

namespace bh {

class InputFrame : public WorldSystem {
  public:
    explicit InputFrame(World& world);
};

}  // namespace bh
