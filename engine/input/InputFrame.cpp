#include "engine/input/InputFrame.h"

#include "engine/input/Input.h"

namespace bh {

InputFrame::InputFrame(World& world) {
    // First in the Input phase, so that front ends and the driver hooking in later read the
    // edges of this frame.
    world.addHook(Phase::Input, -1000, [] { Input::newFrame(); });
}

}  // namespace bh
