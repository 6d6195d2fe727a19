#pragma once
#include "engine/core/Component.h"

/// Opens a scene of the build list on its first frame (the boot scene opens the game scene).
class LoadGameScene : public bh::Component {
    BH_COMPONENT(LoadGameScene)
  public:
    int sceneIndex = 1;
    void Start() override;
};
