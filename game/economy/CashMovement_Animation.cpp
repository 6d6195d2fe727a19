/*
 * Moves its object to the target in one sequence, which MoveAnimation starts while the component
 * is active and enabled.
 */
#include "game/economy/CashMovement_Animation.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/data/Register.h"

void CashMovement_Animation::MoveAnimation() {
    if (isActiveAndEnabled()) startSequence(move());
}

bh::Sequence CashMovement_Animation::move() {
    const bh::Vec3 from = object().position();
    float t = 0;
    while (t < 1) {
        // The cap lands the last step exactly on the target; a 0.02 s frame adds 0.06.
        t = std::min(1.0f, t + 3 * world().time().deltaTime);
        object().setPosition(bh::lerp(from, targetPos, t));
        co_await bh::nextFrame();
    }
    world().destroy(object());
}

BH_REGISTER_COMPONENT(CashMovement_Animation) {
    type.field("targetPos", &CashMovement_Animation::targetPos);
}
