#pragma once
// The burst shared by the coin stacks and the gift stack: each coin is launched up around the
// player over `speed` seconds (one coin per frame), and at the end of its launch homes in on the
// player's head.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenTypes.h"

class SingleCoinTrigger;

namespace coin_launch {

/// Horizontal reach of a launch around the touched coin, metres.
inline constexpr float kSpread = 5;
/// A launch ends 3 or 4 metres above the player's head.
inline constexpr int kRiseMin = 3, kRiseMax = 4;

/// The active coins under `stack`, in hierarchy order.
std::vector<bh::Ref<SingleCoinTrigger>> gather(bh::Object& stack);
/// Launches `coin` from `stack` toward a point above the player near `touched`; `onEnd` runs
/// when the launch is over.
void launch(SingleCoinTrigger& coin, const bh::Object& stack, const bh::Object* touched,
            float speed, bh::TweenCallback onEnd);
/// The end of one coin's launch: the haptic, then homing on the player's head.
void land(SingleCoinTrigger& coin, float speed);

}  // namespace coin_launch
