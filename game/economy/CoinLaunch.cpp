/*
 * Stateless helpers for collecting a stack: gather lists the coins, launch sends one coin up on
 * separate tweens for position, scale and rotation, and land starts the homing once the move has
 * ended. Both launch and land look up the player's head through ReferenceManager and carry on
 * without it.
 */
#include "game/economy/CoinLaunch.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/ReferenceManager.h"
#include "game/economy/SingleCoinTrigger.h"
#include "game/ui/Vibration_Manager.h"

namespace coin_launch {

std::vector<bh::Ref<SingleCoinTrigger>> gather(bh::Object& stack) {
    std::vector<SingleCoinTrigger*> found;
    stack.getComponentsInChildren(found, false);
    return {found.begin(), found.end()};
}

void launch(SingleCoinTrigger& coin, const bh::Object& stack, const bh::Object* touched,
            float speed, bh::TweenCallback onEnd) {
    bh::Object& o = coin.object();
    coin.beginLaunch();
    bh::Random& random = o.world().random();
    // Example: touched at (2, 0, 3), head height 1.8, u = (0.5, y, -0.8) and k = 3 give the end
    // point (4.5, 4.8, -1). Without a head, the height counts from p.
    const bh::Vec3 p = touched ? touched->position() : o.position();
    const bh::Vec3 u = random.insideUnitSphere();
    ReferenceManager* refs = ReferenceManager::Instance();
    bh::Object* head = refs ? refs->Player_Head_pos.get() : nullptr;
    const float h = head ? head->position().y : p.y;
    const int k = random.range(kRiseMin, kRiseMax + 1);
    const bh::Vec3 end{p.x + kSpread * u.x, h + static_cast<float>(k), p.z + kSpread * u.z};
    bh::tween::move(o, end, speed).ease(bh::Ease::InOutCubic).onComplete(std::move(onEnd));
    bh::tween::scaleTo(o, bh::Vec3::one(), speed);
    // Up to five turns either way about x; the rotate mode keeps the full turns instead of taking
    // the shortest arc.
    const int r = random.range(-1800, 1800);
    bh::tween::localRotate(o, stack.localEulerAngles() + bh::Vec3{static_cast<float>(r), 0, 0},
                           2 * speed, bh::RotateMode::FastBeyond360);
}

void land(SingleCoinTrigger& coin, float speed) {
    if (Vibration_Manager* v = Vibration_Manager::Instance()) v->Medium_Vib_CoinCollect();
    bh::Log::debug("AddCashToPlayer");
    ReferenceManager* refs = ReferenceManager::Instance();
    coin.settarget(refs ? refs->Player_Head_pos.get() : nullptr);
    bh::tween::scaleTo(coin.object(), bh::Vec3{0.7f, 0.7f, 0.7f}, speed / 2);
}

}  // namespace coin_launch
