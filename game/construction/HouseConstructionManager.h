#pragma once
// A construction site: its material zones open one after the other, each taking the material of
// one part of the house; a second after the first frame the manager registers itself, wires the
// zones and opens the first.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"

class BuildingManager;
class Building_Info;
class Construction_RequiredMaterial;

class HouseConstructionManager : public bh::Component {
    BH_COMPONENT(HouseConstructionManager)
  public:
    static constexpr double kStartDelaySeconds = 1;
    static constexpr float kPlaceSeconds = 0.3f;  ///< an item's flight onto its piece

    std::vector<bh::Ref<bh::Object>> RecievedMaterial;  ///< not used
    int currently_recieved_mat = 0;                     ///< not used
    float t_For_Prod_in_Player = 1;                     ///< not used by the manager
    bh::Ref<BuildingManager> buildingManager;           ///< the house
    bh::Ref<Building_Info> building_Info;               ///< the part that took the last item
    int current_Const_Mat = 0;                          ///< the open zone
    std::vector<bh::Ref<Construction_RequiredMaterial>> construction_RequiredMaterials;
    bh::Ref<bh::Object> HouseCamTarget;  ///< where the camera looks while the player is in a zone

    void Start() override;
    void initialize_Defulatmat();
    void Update_NextReq_Mat();
    void Add_MatAt_ConstructionSite(bh::Object& Req_Mat_Item,
                                    Construction_RequiredMaterial& construction_RequiredMaterial,
                                    Building_Info& _building_Info);
    void DestroyObj(bh::Object& obj);

    bool started() const { return started_; }
    /// Items on their way onto the house, and items placed so far.
    int inFlight() const { return inFlight_; }
    int placedCount() const { return placed_; }

  private:
    bh::Sequence startLater();
    bool started_ = false;
    int inFlight_ = 0;
    int placed_ = 0;
};
