#pragma once
// A material zone of a construction site. While a carrier with the zone's material stands in it,
// the material leaves the carrier one item at a time (the first after 1 s of stay, then one every
// 0.05 s), flies onto the next piece of the house's current part and that piece is shown. While
// the player stands in it the camera looks at the house.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"

namespace bh {
class UIImage;
class UIText;
}  // namespace bh
class Building_Info;
class HouseConstructionManager;
class ProductReciever_Base;

class Construction_RequiredMaterial : public bh::Component {
    BH_COMPONENT(Construction_RequiredMaterial)
  public:
    static constexpr float kCamSeconds = 1.0f;

    bh::Ref<HouseConstructionManager> houseConstructionManager;  ///< set by the manager
    bh::Ref<Building_Info> building_Info;                        ///< the part served last
    RawMaterial requiredMaterialType = RawMaterial::BrickRed;
    int required_Mat_Quantity = 30;  ///< items the zone still takes
    int req_Mat_Decrement = 0;       ///< not used
    int curr_Received_Quantity = 0;  ///< not used
    bh::Ref<bh::UIImage> Mat_Image;
    bh::Ref<bh::UIText> Req_Mat_Text;
    float t_For_Prod_in_Player = 1;                     ///< seconds to the next transfer
    float t_For_Prod_in_Player_Adjustment_Val = 0.05f;  ///< seconds between transfers
    std::vector<bh::Ref<bh::Object>> Rawmats;           ///< not used

    void SetMaterialsInfo(HouseConstructionManager& manager);
    void Initialize() { Activate(); }
    void Activate();
    /// Hides the zone; a player inside gets the camera back first.
    void Deactivate();
    void Oncomplete();
    void UpdateText();
    void Add_Material_In_Construction_Area();
    void DecrementIn_Req_Quantity();
    void DecrementIn_Req_Quantity_With3();

    void OnTriggerEnter(bh::Collider& other) override;
    void OnTriggerStay(bh::Collider& other) override;
    void OnTriggerExit(bh::Collider& other) override;

    bool playerInside() const { return playerInside_; }

  protected:
    /// Counts the stay down; true when a transfer is due (the countdown reloaded).
    bool transferDue(ProductReciever_Base* stack);
    static ProductReciever_Base* stackOf(bh::Collider& other);

  private:
    void lookAtHouse();
    void lookAtPlayer();
    bool playerInside_ = false;
};
