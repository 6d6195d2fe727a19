#pragma once
#include "game/progression/UnlockedParameters_Base.h"

/// The truck's box area: open from the start; its only duty is to bring up its upgrade ladder,
/// the first time from its first step, later from its saved level. It does so on its first
/// frame already (and again with the level's areas): the box truck waits for the pile's saved
/// count, which comes with the ladder.
class UnlockedParameters_Truck : public UnlockedParameters_Base {
    BH_COMPONENT(UnlockedParameters_Truck)
  public:
    void Start() override { Initialize(); }
    void Initialize() override;
    void UpdateCash(int) override {}
    void UnlockAreas() override {}
};
