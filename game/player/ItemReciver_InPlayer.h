#pragma once
// The player's carried stack: items fly in one by one and stack at `yPos` spacing, "MAX" shows
// above a full stack, and when an item leaves the stack shakes from the bottom up and the items
// above the gap slide down (the base's shake and close-up). The carried-items panel mirrors the
// contents by kind.
#include <string>
#include <vector>

#include "engine/render/Text3D.h"
#include "game/player/ProductReciever_Base.h"

class Vibration_Manager;

class ItemReciver_InPlayer : public ProductReciever_Base {
    BH_COMPONENT(ItemReciver_InPlayer)
  public:
    // Never filled: every kind lives in AllProductsAvalible. Kept for the level data.
    std::vector<bh::Ref<bh::Object>> Burger_ProductList, DonutProductList, PurpleBrickProductsList,
        RedBrickProductsList, Box_ProductsList;
    float yPos = 0.5f;                ///< spacing of two stacked items, in the holder's local units
    bh::Ref<bh::Text3D> maxItemText;  ///< the "MAX" label above the stack

    void Start() override;

    void StackUpdate() override;
    bool AddProtuctInPlayer(ProductionArea_Base& currentProductionArea,
                            CarryCallback onLanded) override;
    void RemoveAllProductInPlayer_GarbageSystem(bh::Object& thrown) override;
    void RemoveProductFromList(RawMaterial rawMaterial, bh::Object& objToRemove) override;
    void ReqReArangeStack() override;

    /// The level is complete: the player leaves the joystick and walks to `target` by
    /// navigation; on arrival the truck packs the restaurant.
    void set_LastTarget_OnLevelComplete(bh::Object& target);
    /// At the end of the level the player has reached its last target: the truck packs up.
    void PlayerReached_At_Last_Target(bh::Object& character);

    /// What the label above the stack shows ("MAX" or empty).
    const std::string& maxLabel() const { return label_; }
    /// Stack-local place of the item at `index`.
    bh::Vec3 slotPosition(int index) const override {
        return {0, yPos * static_cast<float>(index), 0};
    }

  private:
    void setLabel(const char* text);

    /// The haptics found on the first frame (they come with the game scene or the level; a
    /// lookup walks every loaded object, too slow to repeat per hand-over).
    Vibration_Manager* haptics() const;

    bh::Ref<Vibration_Manager> haptics_;
    std::string label_;
};
