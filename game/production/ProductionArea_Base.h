#pragma once
// A station that holds a row of identical items in fixed slots and hands them to carriers one
// at a time: the box pile by the truck, a cooker's output tray, a cooker's box drop area.
//
// Slots are scene objects shown and hidden in place; what flies between a carrier and a slot is
// a pooled copy given back when it lands. Each carrier channel (player, waiter, worker) has a
// gate that closes when an item is sent and reopens when it has landed, so each channel has at
// most one item in flight and the pace of a transfer is one item flight.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/data/Prefab.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/Enums.h"
#include "game/player/ProductReciever_Base.h"

namespace bh {
class Collider;
}
class UnlockedParameters_Base;
class ProductionArea_Upgrade_Parameters;
struct Upgrade_Order;

class ProductionArea_Base : public bh::Component {
    BH_COMPONENT(ProductionArea_Base)
  public:
    RawMaterial rawMaterial = RawMaterial::None;  ///< the kind of item the slots show
    bh::Ref<UnlockedParameters_Base> unlockedParameters;
    /// The capacity ladder; its current step holds the capacity and the free and saved counts.
    bh::Ref<ProductionArea_Upgrade_Parameters> productionArea_Upgrades;
    bh::Prefab ProductPrefeb;  ///< the item template; its kind is what carriers receive
    bh::Ref<bh::Object> MachinePoint;
    bool IsProductReceived = false;  ///< the last product has landed or been taken
    float t_For_Prod_in_Player = 5;
    float t_For_Prod_in_Player_Adjustment_Val = 0.15f;
    float t_For_Production = 1.5f;
    std::vector<bh::Ref<bh::Object>> Product;  ///< the slots, in fill order
    int CurrentActive_Products = 0;            ///< slots 0 .. count - 1 are shown
    int CurrentPickedByPlayer = 0;             ///< items carriers have taken
    /// Its value at 0.5 is the height above a tray slot where a product's flight ends.
    bh::AnimationCurve BurgerMoveCurve;
    float maxHeight = 2;
    bool SendNext_Player = true, SendNext_Waiter = true, SendNext_Worker = true;

    void OnTriggerEnter(bh::Collider& other) override;
    void OnTriggerStay(bh::Collider& other) override { TriggerStayStep(other); }

    // --- station operations ----------------------------------------------------------------
    /// Shows the saved filled slots (the upgrade pad sets CurrentActive_Products first). The
    /// count is clamped to what the capacity and the slots allow.
    virtual void ActivateProducts_FetchedByDatabase();
    /// Makes a product at `point_C` and flies it onto the next slot.
    virtual void Activate_Prod_In_Production_Area(bh::Object& point_C);
    /// Flies a pooled item from `PickLocation`'s place onto the next slot, then runs
    /// `CompleteAction`.
    virtual void Activate_Prod_In_Production_Area(bh::Object& PickLocation,
                                                  CarryCallback CompleteAction);
    /// Fills the next slot.
    virtual void Active();
    /// Empties the top slot because a carrier took it.
    virtual void Deactivate();
    /// Run every physics step while a character stays in the trigger.
    virtual void TriggerStayStep(bh::Collider& other);

    void PlayerInteraction(bh::Collider& other);
    void WaiterInteraction(bh::Collider& other);
    void WorkerInteraction(bh::Collider& other);

    /// At or above the current step's capacity (a lowered capacity counts as full).
    bool IsActiveProductsAtMax() const;
    bool IsProductAvailable() const { return CurrentActive_Products > 0; }
    /// A flying item has landed: give it back to its pool and fill the slot.
    void MovedNewObjToPos(bh::Object& obj);
    void PressAllProducts();
    void initilaze();
    void Initialize();
    void ClearBrick_List() { Product.clear(); }
    /// Shows the next slot, punches it and counts it, without saving.
    void Activate();
    /// Refills the slot list with every object under the area that carries an Item.
    void AddItemToList_ForEditor();

    // --- helpers -------------------------------------------------------------------------------
    /// The current upgrade step, or null when the area has no ladder.
    Upgrade_Order* order() const;
    /// Max_Capacity_of_Products of the current step (0 without a ladder).
    int capacity() const;
    /// The kind carriers receive: the product template's kind when it is a live object with an
    /// Item, else `rawMaterial`.
    RawMaterial productKind() const;
    /// Whether the filled count has been brought into its saved state. An area that no unlock
    /// parameters restore is in it from its first frame.
    bool savedStateRestored() const;
    /// Items flying onto this area's slots right now.
    int arrivingCount() const { return arriving_; }
    bh::Object* slot(int index) const;
    void saveUpgrades();
    void refreshCapacityText();
    /// Writes the shown count into the current step, with its free places (capacity minus
    /// products shown), at every area alike, so what is saved is what is shown.
    void syncOrder();

  protected:
    /// The carrier whose collider is `other`.
    static ProductReciever_Base* carrierOf(bh::Collider& other);
    /// Hands the top item to `carrier`; `gate` reopens when it has landed. Returns false, with
    /// nothing changed, when the carrier takes nothing.
    bool handTo(ProductReciever_Base& carrier, bool ProductionArea_Base::*gate);
    /// Flies `obj` (already placed at its start) onto the next slot in `seconds`; on landing the
    /// slot fills and `done` runs.
    void flyOntoSlot(bh::Object& obj, float seconds, CarryCallback done);
    /// Counts `obj` as arriving; when `flight` completes, `obj` lands on the next slot (given
    /// back to its pool, the slot filled) and `done` runs.
    void landWhenDone(bh::TweenHandle& flight, bh::Object& obj, CarryCallback done);
    /// Active() of the box pile and the drop area's waiting row (the same as every area's).
    void activeCountingFreePlaces();

    bool restored_ = false;
    int arriving_ = 0;
};
