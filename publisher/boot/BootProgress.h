#pragma once
// How far the boot scene has come, for the driver and tests (a world system:
// world.system<QL::BootProgress>()). It outlives the boot scene.
#include <memory>

#include "engine/core/World.h"
#include "engine/data/SceneOperation.h"

namespace QL {

enum class BootSwitchState {
    NotStarted,
    Filling,          ///< the bar fills its first half
    WaitingForTerms,  ///< first half full; the terms are not accepted yet
    Loading,          ///< the game scene is loading
    Switched,         ///< the game scene replaced the boot scene
    Failed,           ///< the game scene could not be loaded
};

const char* toString(BootSwitchState s);

class BootProgress : public bh::WorldSystem {
  public:
    explicit BootProgress(bh::World&) {}

    float fill = 0;
    /// Times the boot scene asked for the game scene.
    int gameSceneRequests = 0;
    std::shared_ptr<bh::SceneOperation> gameSceneLoad;

    void setState(BootSwitchState s) { state_ = s; }
    /// The state, with a finished load read as Switched or Failed.
    BootSwitchState state() const;

  private:
    BootSwitchState state_ = BootSwitchState::NotStarted;
};

}  // namespace QL
