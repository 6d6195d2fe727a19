#pragma once
// The carried stack of a waiter or a box worker: items fly in one at a time from a machine or
// the box pile and stack at `yPos` spacing, "MAX" shows above a full stack, and when an item
// leaves the stack shakes from the bottom up and the items above the gap slide down (the base's
// shake and close-up, which walk the list by index and always clear their running flags).
#include <string>
#include <vector>

#include "engine/render/Text3D.h"
#include "game/player/ProductReciever_Base.h"

class ItemReciver_Waiter_AI : public ProductReciever_Base {
    BH_COMPONENT(ItemReciver_Waiter_AI)
  public:
    float yPos = 0.45f;               ///< height of one carried item, holder-local units
    bh::Ref<bh::Text3D> maxItemText;  ///< shows "MAX" when the stack is full

    void StackUpdate() override;
    bool AddProtuctInPlayer(ProductionArea_Base& machine, CarryCallback action) override;
    void RemoveProductFromList(RawMaterial rawMaterial, bh::Object& objToRemove) override;
    void ReqReArangeStack() override;

    /// Appends the object's Item to the carried items (the count is the caller's).
    void AddProductInList(bh::Object& obj);
    /// Removes the object from a filtered copy of the list: no effect on the stack.
    void RemoveRawItemFromList(RawMaterial rawMaterial, bh::Object& obj);
    void SetRceiving_Capacity_of_Waiter(int capacity) { CurrentRecievingCapacity = capacity; }
    void Show_MaxText_At_Top() { setLabel("MAX"); }
    void Hide_MaxText_At_Top() { setLabel(""); }

    const std::string& maxLabel() const { return label_; }
    bh::Vec3 slotPosition(int index) const override {
        return {0, yPos * static_cast<float>(index), 0};
    }

  private:
    void setLabel(const char* text);
    std::string label_;
};
