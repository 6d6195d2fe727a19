#pragma once
// A pad that makes hired workers on a timer and hands them to the player's worker line while
// the player stands on it. The first worker shows after `t_For_Production` seconds, then one
// every 0.15 s until `TotalGenerationCapacity` have been made.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/data/Prefab.h"

namespace bh {
class Collider;
}
class UnlockedParameters_Cooker;
class ProductionArea_Upgrade_Parameters;

class ProductionArea_Workers : public bh::Component {
    BH_COMPONENT(ProductionArea_Workers)
  public:
    bh::Ref<UnlockedParameters_Cooker> unlockedParameters;
    bh::Ref<ProductionArea_Upgrade_Parameters> productionArea_Upgrades;
    bh::Prefab ProductPrefeb;          ///< the worker template
    bh::Ref<bh::Object> MachinePoint;  ///< where new workers start
    float t_For_Prod_in_Player = 1;
    float t_For_Prod_in_Player_Adjustment_Val = 0.15f;
    float t_For_Production = 1.5f;
    std::vector<bh::Ref<bh::Object>> Product;  ///< the slots where made workers wait
    int CurrentActive_Products = 0;            ///< workers arrived on their slots
    int TotalGenerationCapacity = 0;           ///< how many workers the pad makes in all
    int CurrentPickedByPlayer = 0;
    int Currentgenerally = 0;  ///< workers launched so far
    bool OneTime_StartProductin = false;
    bool OneTime_MoveToNextRawmaterial = false;

    void Update() override;
    void OnTriggerStay(bh::Collider& other) override;

    bh::Object* slot(int index) const;

  private:
    void launch();
};
