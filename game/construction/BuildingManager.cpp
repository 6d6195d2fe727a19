/*
 * Steps a house through its parts and then its ornament groups. While IsBuilding is up, each
 * physics step shows one piece of the current part, and the callback given to Activate_Next moves
 * on once the last piece shows. A material zone can call the same callback instead, as delivered
 * items complete the part. Finishing the last part starts the ornaments.
 */
#include "game/construction/BuildingManager.h"

#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "game/construction/Building_Info.h"
#include "game/construction/Ornaments_Info.h"

// Also null when the entry names no part. The step stays on the last part once it is complete, so
// this goes on returning that part.
Building_Info* BuildingManager::CurrentBuildingInfo() const {
    if (CurrentBuildingStep < 0 || CurrentBuildingStep >= static_cast<int>(building_Infos.size()))
        return nullptr;
    return building_Infos[static_cast<size_t>(CurrentBuildingStep)].get();
}

void BuildingManager::BuilingStepComplete_CallBack() {
    // The cast makes an empty list compare with -1, where an unsigned size would wrap to a huge
    // number. With 3 parts, steps 0 and 1 advance and step 2 ends the building.
    if (CurrentBuildingStep < static_cast<int>(building_Infos.size()) - 1) {
        ++CurrentBuildingStep;
    } else {
        IsBuilding = false;
        IsOrnamentBuilding = true;
    }
}

void BuildingManager::OrnamentsBuilingStepComplete_CallBack() {
    if (CurrentOrnamentsStep < static_cast<int>(ornaments_Infos.size()) - 1)
        ++CurrentOrnamentsStep;
    else
        IsOrnamentBuilding = false;
}

// Each call reads one part through a cursor of its own: with 2 parts the third call gives 0 and
// Burger.
void BuildingManager::getRequiredInfo(int& _count, RawMaterial& mat) {
    if (CurrentRawmaterialStep < static_cast<int>(building_Infos.size())) {
        Building_Info* b = building_Infos[static_cast<size_t>(CurrentRawmaterialStep)].get();
        _count = b ? static_cast<int>(b->Objs.size()) : 0;
        mat = b ? b->rawMaterial : RawMaterial::Burger;
        ++CurrentRawmaterialStep;
    } else {
        _count = 0;
        mat = RawMaterial::Burger;
    }
}

void BuildingManager::Gether_Buidinginfo_Data() {
    building_Infos.clear();
    ornaments_Infos.clear();
    CurrentBuildingStep = CurrentOrnamentsStep = 0;
    std::vector<Building_Info*> parts;
    object().getComponentsInChildren(parts, false);
    for (Building_Info* p : parts) building_Infos.push_back(p);
    std::vector<Ornaments_Info*> groups;
    object().getComponentsInChildren(groups, false);
    for (Ornaments_Info* g : groups) ornaments_Infos.push_back(g);
}

void BuildingManager::FixedUpdate() {
    // A house without parts or ornaments has nothing to show: the flags go down instead of
    // indexing an empty list every step.
    if (IsBuilding) {
        if (Building_Info* b = CurrentBuildingInfo())
            b->Activate_Next([this] { BuilingStepComplete_CallBack(); });
        else
            IsBuilding = false;
    }
    // Tested after the parts, so the step that completes the last part can also show the first
    // ornament.
    if (IsOrnamentBuilding) {
        Ornaments_Info* o = nullptr;
        if (CurrentOrnamentsStep >= 0 &&
            CurrentOrnamentsStep < static_cast<int>(ornaments_Infos.size()))
            o = ornaments_Infos[static_cast<size_t>(CurrentOrnamentsStep)].get();
        if (o)
            o->Activate_Next([this] { OrnamentsBuilingStepComplete_CallBack(); });
        else
            IsOrnamentBuilding = false;
    }
}

BH_REGISTER_COMPONENT(BuildingManager) {
    using B = BuildingManager;
    type.field("building_Infos", &B::building_Infos);
    type.field("ornaments_Infos", &B::ornaments_Infos);
    type.field("CurrentBuildingStep", &B::CurrentBuildingStep);
    type.field("CurrentRawmaterialStep", &B::CurrentRawmaterialStep);
    type.field("CurrentOrnamentsStep", &B::CurrentOrnamentsStep);
    type.field("IsBuilding", &B::IsBuilding);
    type.field("IsOrnamentBuilding", &B::IsOrnamentBuilding);
}
