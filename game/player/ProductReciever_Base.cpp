/*
 * Keeps a carrier's stack as an ordered list of item handles beside a separate count, and animates
 * what enters and leaves it. An incoming item is copied from a pool, listed, counted, flown to its
 * slot and settled by landedInStack. On the way out the count drops before the list does, so the
 * list is normally at least as long as the count. Shake and close-up are step machines driven by
 * FixedUpdate and LateUpdate over that same list.
 */
#include "game/player/ProductReciever_Base.h"

#include <algorithm>

#include "engine/data/Register.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "game/core/Item.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/level/Tutorial_Manager.h"
#include "game/player/IKControl.h"
#include "game/production/ProductionArea_Base.h"

void ProductReciever_Base::Start() {
    curently_Product_In_Player = 0;
    // Items flying in and the list grow together; room for a full stack keeps them from
    // reallocating while carrying.
    AllProductsAvalible.reserve(std::max(32, Max_Recieving_Capacity));
    inFlight_.reserve(std::max(32, Max_Recieving_Capacity));
    slides_.reserve(std::max(32, Max_Recieving_Capacity));
    IKControl* ik = object().getComponent<IKControl>();
    if (!ik) ik = object().getComponentInChildren<IKControl>(true);
    iKControl_Player_and_Waiter = ik;
    // Hands without targets of their own hold the stack's holder.
    if (ik && ProductHolder_Parent) {
        if (!ik->rightHandObj) ik->rightHandObj = ProductHolder_Parent;
        if (!ik->leftHandObj) ik->leftHandObj = ProductHolder_Parent;
    }
}

void ProductReciever_Base::StackUpdate() {
    // Tests the list, so the hands go to the stack while the first item is still flying in.
    handsHoldStack = !AllProductsAvalible.empty();
    if (IKControl* ik = iKControl_Player_and_Waiter.get()) ik->ikActive = handsHoldStack;
}

bool ProductReciever_Base::AddProtuctInPlayer(ProductionArea_Base&, CarryCallback) {
    return false;
}

// A list longer than the count is normal while an item is leaving. A shorter one is refused: a
// count of 3 with 2 listed items gives false even below capacity.
bool ProductReciever_Base::canReceive() const {
    return !IsCapacityAtMax() &&
           static_cast<int>(AllProductsAvalible.size()) >= curently_Product_In_Player;
}

std::vector<Item*> ProductReciever_Base::getAppropriate_Raw_Mat_List(RawMaterial rawMaterial) {
    std::vector<Item*> out;
    for (const bh::Ref<Item>& r : AllProductsAvalible)
        if (Item* it = r.get(); it && it->rawMaterial == rawMaterial) out.push_back(it);
    return out;
}

bh::Object* ProductReciever_Base::getAppListItem(RawMaterial rawMaterial) {
    // A thrown item stays listed until it lands in the bin, so one listed item with a count of 0
    // leaves nothing to hand over.
    if (curently_Product_In_Player <= 0) return nullptr;
    for (const bh::Ref<Item>& r : AllProductsAvalible) {
        Item* it = r.get();
        if (it && it->rawMaterial == rawMaterial && !isInFlight(*it)) return &it->object();
    }
    return nullptr;
}

void ProductReciever_Base::RemoveAllProductInPlayer_GarbageSystem(bh::Object& thrown) {
    eraseFromList(thrown);
}

void ProductReciever_Base::RemoveProductFromList(RawMaterial, bh::Object& objToRemove) {
    eraseFromList(objToRemove);
}

bool ProductReciever_Base::IsProdAvailable(RawMaterial rawMaterial) {
    return std::any_of(
        AllProductsAvalible.begin(), AllProductsAvalible.end(),
        [&](const bh::Ref<Item>& r) { return r.get() && r->rawMaterial == rawMaterial; });
}

void ProductReciever_Base::MovedNewObjToPos(ProductionArea_Base*, Item& newItemInstack) {
    newItemInstack.PUSHSCALE();
    // Tutorial steps: the box step first, and only one report per landing.
    if (bh::PlayerPrefs::GetInt("BoxesPicked_Pref") == 0 && IsProdAvailable(RawMaterial::Box)) {
        if (Tutorial_Manager* t = Tutorial_Manager::Instance()) t->Boxes_Picked();
        return;
    }
    // Reached with the box step done, or with no box carried.
    if (bh::PlayerPrefs::GetInt("PickUp_CookedBurger_Pref") == 0 &&
        IsProdAvailable(RawMaterial::Burger))
        if (Tutorial_Manager* t = Tutorial_Manager::Instance()) t->Burger_Picked_From_Cooker();
}

bool ProductReciever_Base::isInFlight(const Item& item) const {
    for (const bh::Ref<Item>& r : inFlight_)
        if (r.get() == &item) return true;
    return false;
}

Item* ProductReciever_Base::topLandedItem() const {
    for (auto it = AllProductsAvalible.rbegin(); it != AllProductsAvalible.rend(); ++it)
        if (Item* item = it->get(); item && !isInFlight(*item)) return item;
    return nullptr;
}

void ProductReciever_Base::markInFlight(Item& item) {
    inFlight_.push_back(&item);
}

void ProductReciever_Base::markLanded(const Item& item) {
    // Dead handles go too, so the list never grows past the items really flying.
    inFlight_.erase(
        std::remove_if(inFlight_.begin(), inFlight_.end(),
                       [&](const bh::Ref<Item>& r) { return !r.get() || r.get() == &item; }),
        inFlight_.end());
}

bool ProductReciever_Base::eraseFromList(const bh::Object& obj) {
    for (auto it = AllProductsAvalible.begin(); it != AllProductsAvalible.end(); ++it)
        if (Item* item = it->get(); item && &item->object() == &obj) {
            // Unmarked before the erase, so an item removed in mid-flight does not stay on the
            // flight list.
            markLanded(*item);
            AllProductsAvalible.erase(it);
            return true;
        }
    return false;
}

int ProductReciever_Base::indexOf(const Item& item) const {
    for (size_t i = 0; i < AllProductsAvalible.size(); ++i)
        if (AllProductsAvalible[i].get() == &item) return static_cast<int>(i);
    return -1;
}

void ProductReciever_Base::startShake() {
    if (coroutineStackScale) {
        shakeAgain_ = true;
        return;
    }
    ++shakeStarts_;
    coroutineStackScale = true;
    shakeIndex_ = 0;
    shakeAgain_ = false;
    // The bottom item is punched at once; on an empty stack this call clears the running flag
    // again.
    shakeStep();
}

void ProductReciever_Base::startCloseUp() {
    if (coroutineStackArange_Running) {
        closeAgain_ = true;
        return;
    }
    ++closeUpStarts_;
    coroutineStackArange_Running = true;
    closeIndex_ = 0;
    closeAgain_ = false;
    closeUpStep();
}

void ProductReciever_Base::shakeStep() {
    // Walks the stack by index, re-reading its length each step, because takers remove items
    // while the wave runs; a request made meanwhile runs the wave once more.
    if (shakeIndex_ >= static_cast<int>(AllProductsAvalible.size())) {
        if (!shakeAgain_) {
            coroutineStackScale = false;
            return;
        }
        shakeAgain_ = false;
        shakeIndex_ = 0;
        // A repeat on an emptied stack has to stop here, or index 0 below would be out of range.
        if (AllProductsAvalible.empty()) {
            coroutineStackScale = false;
            return;
        }
    }
    if (Item* it = AllProductsAvalible[static_cast<size_t>(shakeIndex_)].get()) it->PUSHSCALE();
    ++shakeIndex_;
    shakeWait_ = 2;  // physics steps until the next item
}

void ProductReciever_Base::FixedUpdate() {
    // From a wait of 2, the first physics step leaves 1 and the second reaches 0 and punches the
    // next item.
    if (coroutineStackScale && --shakeWait_ <= 0) shakeStep();
}

// Slides one item per call and passes over unsuitable ones without spending a frame. The loop ends
// because a repeat clears closeAgain_ and nothing inside sets it, so a call wraps at most once.
// When item 1 of three leaves, the old item 2 has index 1 and slides from 1.0 to 0.5 at a spacing
// of 0.5.
void ProductReciever_Base::closeUpStep() {
    bh::Object* holder = ProductHolder_Parent.get();
    while (true) {
        if (closeIndex_ >= static_cast<int>(AllProductsAvalible.size())) {
            if (!closeAgain_) {
                coroutineStackArange_Running = false;
                return;
            }
            closeAgain_ = false;
            closeIndex_ = 0;
            if (AllProductsAvalible.empty()) {
                coroutineStackArange_Running = false;
                return;
            }
        }
        int i = closeIndex_++;
        Item* it = AllProductsAvalible[static_cast<size_t>(i)].get();
        // Items still flying in find their own place on landing; thrown ones have left.
        if (!it || isInFlight(*it) || it->object().parent() != holder) continue;
        slide(*it, slotPosition(i));
        return;  // one item per frame
    }
}

void ProductReciever_Base::slide(Item& item, bh::Vec3 to) {
    // Kills an earlier slide of the same item, so two tweens do not pull it to different places,
    // and drops finished slides in the same pass.
    slides_.erase(std::remove_if(slides_.begin(), slides_.end(),
                                 [&](Slide& s) {
                                     if (s.item.get() == &item) {
                                         s.tween.kill();
                                         return true;
                                     }
                                     return !s.tween.isActive();
                                 }),
                  slides_.end());
    slides_.push_back({&item, bh::tween::localMove(item.object(), to, itemFlightSeconds())});
}

float ProductReciever_Base::itemFlightSeconds() {
    ReferenceManager* r = ReferenceManager::Instance();
    // movementSpeed serves as a duration in seconds, so a larger value makes flights slower.
    return r ? r->movementSpeed : 0.25f;
}

void ProductReciever_Base::LateUpdate() {
    if (coroutineStackArange_Running) closeUpStep();
}

Item* ProductReciever_Base::takeFromStation(ProductionArea_Base& area, bh::Vec3& target) {
    int n = curently_Product_In_Player;
    int length = static_cast<int>(AllProductsAvalible.size());
    // `length` is the index the new item gets when appended below: with 3 listed, slot 3, at
    // height 1.5 in the base spacing.
    target = n <= 0 ? bh::Vec3{} : slotPosition(length);
    if (length < n || n >= CurrentRecievingCapacity) return nullptr;
    bh::Object* holder = ProductHolder_Parent.get();
    PoolingManager* pools = PoolingManager::Instance();
    if (!holder || !pools) return nullptr;
    RawMaterial kind = area.productKind();
    bh::Object* from = area.slot(area.CurrentActive_Products);
    bh::Object* obj = pools->Instantiate(kind, from ? *from : area.object());
    if (!obj) return nullptr;
    Item* item = obj->getComponent<Item>();
    if (!item) {
        pools->Destroy(kind, *obj);
        return nullptr;
    }
    // Parented before the flight, because `target` is a local position under the holder.
    obj->setParent(holder, true);
    obj->setLocalEulerAngles(bh::Vec3{});
    AllProductsAvalible.push_back(item);
    return item;
}

void ProductReciever_Base::flyIn(Item& item, bh::Vec3 target, CarryCallback done) {
    // Counting now reserves the place: going from 4 to 5 of 5, the next request is refused while
    // this item is still in the air.
    GetNextPos();
    markInFlight(item);
    float seconds = itemFlightSeconds();
    // Handles, because the stack or the item may be gone when the tween ends. `done` runs even
    // then; otherwise it follows landedInStack.
    bh::Ref<ProductReciever_Base> self = this;
    bh::Ref<Item> flying = &item;
    bh::tween::localMove(item.object(), target, seconds)
        .onComplete([self, flying, done = std::move(done)]() mutable {
            ProductReciever_Base* s = self.get();
            Item* it = flying.get();
            if (s && it) s->landedInStack(*it);
            if (done) done();
        });
    bh::tween::localRotate(item.object(), bh::Vec3{}, 2 * seconds);
}

void ProductReciever_Base::landedInStack(Item& item) {
    // Has to precede startCloseUp, whose first step runs at once and skips items marked as flying.
    markLanded(item);
    int index = indexOf(item);
    bh::Vec3 d = item.object().localPosition - slotPosition(index);
    // The limit is a squared distance, so 1e-6 means 0.001 units. An item flown to 1.5 for slot 3
    // that now has index 2 is 0.5 off, 0.25 squared, and starts the close-up. Index -1 means it
    // left the list during the flight.
    if (index >= 0 && d.x * d.x + d.y * d.y + d.z * d.z > 1e-6f) startCloseUp();
    MovedNewObjToPos(nullptr, item);
}

BH_REGISTER_COMPONENT(ProductReciever_Base) {
    using P = ProductReciever_Base;
    type.field("AllProductsAvalible", &P::AllProductsAvalible);
    type.field("curently_Product_In_Player", &P::curently_Product_In_Player);
    type.field("Max_Recieving_Capacity", &P::Max_Recieving_Capacity);
    type.field("CurrentRecievingCapacity", &P::CurrentRecievingCapacity);
    type.field("ProductHolder_Parent", &P::ProductHolder_Parent);
}
