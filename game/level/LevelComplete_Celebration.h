#pragma once
// The end of a level: the level-complete event, the lock breaking off the exit doors, the doors
// swinging open with confetti, the level index moving on and, 2 s later, the player walking out
// to the truck, whose packing follows his arrival. It also owns the confetti other stations play
// when an area opens or a table pays.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"

namespace bh {
class ParticleBurst;
}

class LevelComplete_Celebration : public bh::Component {
    BH_COMPONENT(LevelComplete_Celebration)
  public:
    static inline bh::Ref<LevelComplete_Celebration> Instance;
    /// Seconds from the doors opening to the player setting off.
    static constexpr double kWalkDelay = 2.0;
    /// Seconds the player may take to reach the exit point before he is placed there.
    static constexpr double kWalkLimit = 20.0;
    static constexpr double kLockSeconds = 1.5;
    static constexpr float kDoorSeconds = 0.4f;
    static constexpr float kDoorAngle = 120.0f;

    bh::Ref<bh::Object> LeftDoor, RightDoor;
    bh::Ref<bh::Object> Lock;  ///< held by hinge joints until it breaks
    bh::Ref<bh::ParticleBurst> ConfetiRain;
    bh::Ref<bh::ParticleBurst> ConfetiExplosion_Unlock;
    std::vector<bh::Ref<bh::ParticleBurst>> confeti;
    bh::Ref<bh::Object> last_Target;  ///< the exit point

    void Awake() override { Instance = this; }

    /// The celebration's steps in order (once per level).
    void OpenTheDoors();
    void Break_Chain();
    void ShowConfetiParticles();
    void ShowConfetiRain_WithCoinStack(bh::Object& obj);
    void ShowConfeti_On_Unlock(bh::Object& obj);

    bh::Sequence movePlayerAfterCompletion();
    bh::Sequence DestroyObj(bh::Ref<bh::Object> obj);
    bh::Sequence Deactivate();

    bool doorsOpened() const { return opened_; }
    /// Whether the player had to be placed at the exit point (the walk ran out of time).
    bool walkTimedOut() const { return walkTimedOut_; }

  private:
    void placeAbove(bh::ParticleBurst* effect, bh::Object& obj);
    bool opened_ = false;
    bool walkTimedOut_ = false;
};
