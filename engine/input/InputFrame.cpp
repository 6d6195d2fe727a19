#include "engine/input/InputFrame.h"

#include "engine/core/Context.h"
#include "engine/input/InputState.h"

namespace bh {

InputFrame::InputFrame(World& world) {
    // First in the Input phase, so that front ends and the driver hooking in later read the
    // edges of this frame.
    world.addHook(Phase::Input, -1000, [&input = world.context().input()] { input.newFrame(); });
}

}  // namespace bh
