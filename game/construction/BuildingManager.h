#pragma once
// A construction site's house: its parts in building order, then its ornament groups. The
// material zones show the current part's pieces one item at a time; once the last part is
// complete the ornaments pop in by themselves, one per physics step.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/Enums.h"

class Building_Info;
class Ornaments_Info;

class BuildingManager : public bh::Component {
    BH_COMPONENT(BuildingManager)
  public:
    std::vector<bh::Ref<Building_Info>> building_Infos;
    std::vector<bh::Ref<Ornaments_Info>> ornaments_Infos;
    int CurrentBuildingStep = 0;
    int CurrentRawmaterialStep = 0;
    int CurrentOrnamentsStep = 0;
    bool IsBuilding = false;          ///< one piece of the current part every physics step
    bool IsOrnamentBuilding = false;  ///< one ornament of the current group every physics step

    /// The part being built (null when the house has none).
    Building_Info* CurrentBuildingInfo() const;
    void BuilingStepComplete_CallBack();
    void OrnamentsBuilingStepComplete_CallBack();
    void startBuilding() { IsBuilding = true; }
    void startOrnamentBuilding() { IsOrnamentBuilding = true; }
    void getRequiredInfo(int& _count, RawMaterial& mat);
    /// Authoring: the active parts and ornament groups below, in hierarchy order.
    void Gether_Buidinginfo_Data();

    void FixedUpdate() override;
};
