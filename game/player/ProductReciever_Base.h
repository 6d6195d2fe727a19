#pragma once
// A carrier's stack of items (the player, the staff, the box truck) and the hand-over protocol
// between a stack and a station.
//
// Taking an item from a stack (drop areas, tables, the construction site):
//   1. item = getAppListItem(kind); give up when it is null;
//   2. decreaseCounter();
//   3. RemoveProductFromList(kind, *item);
//   4. fly the item away; when it has arrived: ReqReArangeStack(), then pool or place it.
// Adding to a stack (production areas): check canReceive(), then AddProtuctInPlayer(area, cb);
// the stack takes the product from the area's current slot and calls cb once it has landed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/tween/SmallFunction.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/Enums.h"

class IKControl;
class Item;
class ProductionArea_Base;

/// Run when an item has finished a flight. Holds up to three pointers without a heap allocation,
/// and fits itself inside a tween's completion callback next to two more pointers.
using CarryCallback = bh::SmallFunction<void(), 24>;

class ProductReciever_Base : public bh::Component {
    BH_COMPONENT(ProductReciever_Base)
  public:
    /// The carried items, bottom of the stack first; kinds may be mixed.
    std::vector<bh::Ref<Item>> AllProductsAvalible;
    /// The carried count: raised when an item is committed (before its flight ends), lowered by
    /// the taker before it removes the item from the list.
    int curently_Product_In_Player = 0;
    int Max_Recieving_Capacity = 30;
    int CurrentRecievingCapacity = 5;
    bh::Ref<bh::Object> ProductHolder_Parent;
    /// The carrier's hand IK, found on its object (or its model below it) on the first frame.
    bh::Ref<IKControl> iKControl_Player_and_Waiter;

    /// True while the shake runs (see startShake).
    bool coroutineStackScale = false;
    /// True while the close-up runs (see startCloseUp).
    bool coroutineStackArange_Running = false;

    void Start() override;
    void Update() override { StackUpdate(); }
    void FixedUpdate() override;
    void LateUpdate() override;

    // --- the carrier's operations -------------------------------------------------------
    /// The per-frame step; the base keeps the hands on the stack while anything is carried.
    virtual void StackUpdate();
    /// Takes one product from `area`'s current slot into the stack and calls `onLanded` when it
    /// has landed. Returns false (and calls nothing) when the stack cannot take it.
    virtual bool AddProtuctInPlayer(ProductionArea_Base& currentProductionArea,
                                    CarryCallback onLanded);
    /// The carried items of one kind, in stack order (a new list).
    virtual std::vector<Item*> getAppropriate_Raw_Mat_List(RawMaterial rawMaterial);
    /// The carried item of that kind to hand over next, or null. Never an item still flying
    /// into the stack.
    virtual bh::Object* getAppListItem(RawMaterial rawMaterial);
    /// The garbage bin has taken `thrown` (already counted down) and it has landed in the bin:
    /// drop it from the list.
    virtual void RemoveAllProductInPlayer_GarbageSystem(bh::Object& thrown);
    virtual void decreaseCounter() { --curently_Product_In_Player; }
    virtual void RemoveProductFromList(RawMaterial rawMaterial, bh::Object& objToRemove);
    /// Closes the gap left by a removed item.
    virtual void ReqReArangeStack() {}
    virtual bool IsProdAvailable(RawMaterial rawMaterial);

    /// Raises the carried count by one (the slot transform is not used by any caller).
    void GetNextPos() { ++curently_Product_In_Player; }
    /// A new item has reached its place in the stack: punch it and report tutorial steps.
    void MovedNewObjToPos(ProductionArea_Base* currentProductionArea, Item& newItemInstack);
    /// Full: the carried count is at or above the capacity (a lowered capacity counts as full).
    bool IsCapacityAtMax() const { return curently_Product_In_Player >= CurrentRecievingCapacity; }
    bool IsCurr_Active_At_CurrReciveCapacity() const { return IsCapacityAtMax(); }
    /// Whether AddProtuctInPlayer would take an item now.
    virtual bool canReceive() const;

    // --- items in flight into the stack --------------------------------------------------
    bool isInFlight(const Item& item) const;
    int inFlightCount() const { return static_cast<int>(inFlight_.size()); }
    /// The topmost carried item that has landed (the garbage bin throws this one), or null.
    Item* topLandedItem() const;
    /// Whether the hands hold a stack (the hand IK follows it).
    bool handsHoldStack = false;

    // --- shake and close-up ----------------------------------------------------------------
    /// Stack-local place of the item at `index`.
    virtual bh::Vec3 slotPosition(int index) const {
        return {0, 0.5f * static_cast<float>(index), 0};
    }
    /// How many times the shake and the close-up have started (a request while one runs only
    /// makes it run once more).
    int shakeStarts() const { return shakeStarts_; }
    int closeUpStarts() const { return closeUpStarts_; }

  protected:
    /// The shake: punches each item's scale from the bottom of the stack to the top, two physics
    /// steps apart. The close-up: slides item i to slotPosition(i), one item per frame. Both walk
    /// the list by index and re-read its length at each step, because takers remove items while
    /// they run; a request made while one runs makes it run once more when it reaches the top.
    void startShake();
    void startCloseUp();
    static float itemFlightSeconds();

    /// Takes a copy of the station's top product from its pool into this stack (parented to
    /// `ProductHolder_Parent`, on the list, not yet counted); `target` is the slot it flies to.
    /// Null when the stack is full, the holder or pool is missing, or the copy is no item.
    Item* takeFromStation(ProductionArea_Base& area, bh::Vec3& target);
    /// Counts the taken item and flies it to `target`; `done` runs when it lands.
    void flyIn(Item& item, bh::Vec3 target, CarryCallback done);
    /// An item that landed: above its place when an item below it left during the flight.
    void landedInStack(Item& item);

    void markInFlight(Item& item);
    void markLanded(const Item& item);
    /// Removes `obj`'s Item from the list; returns whether it was there.
    bool eraseFromList(const bh::Object& obj);
    int indexOf(const Item& item) const;

  private:
    void shakeStep();
    void closeUpStep();
    void slide(Item& item, bh::Vec3 to);

    std::vector<bh::Ref<Item>> inFlight_;
    int shakeStarts_ = 0, closeUpStarts_ = 0;
    int shakeIndex_ = 0, shakeWait_ = 0;
    bool shakeAgain_ = false;
    int closeIndex_ = 0;
    bool closeAgain_ = false;
    struct Slide {
        bh::Ref<Item> item;
        bh::TweenHandle tween;
    };
    std::vector<Slide> slides_;  // the running close-up tween of each item
};
