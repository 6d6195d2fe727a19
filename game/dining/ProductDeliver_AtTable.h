#pragma once
// A table's serving zone: a trigger on the table object. Carriers in it hand over one product
// per item flight, one order line per delivery check:
//  - the player, by standing in the zone (a check every physics step);
//  - a waiter standing at the table, whose decision loop runs a check every frame.
// The player and a waiter may serve at once: each has its own in-flight mark, and they share
// the cursor over the order lines. Products are delivered only to a published order (the whole
// group is seated and the bubble shown); the check that leaves no open line takes the table out
// of the queue and hides its bubble.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/data/Prefab.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/Enums.h"
#include "game/player/ProductReciever_Base.h"

namespace bh {
class Collider;
}
class Item;
class Table_Base;
class Order_UI_Manager;

class ProductDeliver_AtTable : public bh::Component {
    BH_COMPONENT(ProductDeliver_AtTable)
  public:
    std::vector<bh::Ref<Item>> ProductsInTable;  ///< on the table, oldest (lowest) first
    int32_t currentlyProducts_InTable = 0;       ///< kept equal to ProductsInTable's length
    int32_t CurrentRecievingCapacity = 10;       ///< the most the test button puts on the table
    bh::Ref<bh::Object> ProductHolder_Parent;    ///< products on the table stand under it
    bh::Prefab ProductPrefeb;                    ///< what the test button makes
    float yPos = 0.3f;  ///< height of one product in the table's stack, holder-local metres
    int32_t ConterforOrder = 0, ConterforSubOrder = 0;  ///< not used
    bool SendNext_Player = true;                        ///< no product from the player is in flight
    bool SendNext_Waiter = true;                        ///< no product from a waiter is in flight
    bh::Ref<Table_Base> table_Base;                     ///< found on the first frame
    int32_t checkCurrentOrder = 0;                      ///< the cursor over the order lines

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(bh::Collider& other) override;
    void OnTriggerStay(bh::Collider& other) override;

    /// One delivery check for the player whose collider is `other`.
    void Deliverorder_Player(bh::Collider& other);
    /// One delivery check for the waiter whose collider is `other` (it stands at the table).
    void Deliverorder_Waiter(bh::Collider& other);
    /// Sends the waiter on after serving: to the next cooker when it carries nothing, to a table
    /// that needs its first carried kind if one is queued, else to the next cooker.
    void Check_WherePlayerNeedToGo(bh::Collider& other);
    /// Flies `product` (already taken from its carrier) onto the table for order line
    /// `lineIndex`, lowering that line; `completion` runs when it has landed.
    void AddProtuctInTable(bh::Object& product, int lineIndex, CarryCallback completion);

    void AddProductInList(bh::Object& product);
    /// Counts one more product on the table.
    void GetNextPos() { ++currentlyProducts_InTable; }
    /// Takes the oldest product off the list (a customer took it).
    void RemoveProductFromList();
    void decreaseCounter() { --currentlyProducts_InTable; }
    std::vector<Item*> getAppropriate_Raw_Mat_List(RawMaterial rawMaterial) const;
    bool IsAnyProd_Avaiable_In_Table(RawMaterial rawMaterial) const;
    /// Test button: makes a product from ProductPrefeb and puts it on the table.
    void AddProtuctInTable_OnBtnClick();

    /// Products flying onto the table right now.
    int arrivingCount() const { return arriving_; }
    /// How many products have landed on this table in all.
    long long deliveredCount() const { return delivered_; }

  private:
    enum class Carrier { Player, Waiter };
    void deliveryCheck(bh::Collider& other, Carrier who);
    /// Holder-local place of the product at `index` of the stack.
    bh::Vec3 stackPosition(int index) const;
    /// Slides every product down to its place after one below it left.
    void restack();
    Order_UI_Manager* order() const;

    int arriving_ = 0;
    long long delivered_ = 0;
    struct Slide {
        bh::Ref<Item> item;
        bh::TweenHandle tween;
    };
    std::vector<Slide> slides_;
};
