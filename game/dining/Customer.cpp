/*
 * Runs a customer's visit from sitting down to leaving, and starts over when the pooled object is
 * used again. SitDown sets seated_, and only then does Update take products: takeProduct claims
 * one from the table's zone and starts the countdown, and finishProduct returns it to its pool and
 * counts it on the order. When the order reports everyone done, the table is told. FinishedEating
 * sends him to the exit, where the arrival callback parks him with CustomerManager.
 */
#include "game/dining/Customer.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/Customer_LookAtPlayer.h"
#include "game/core/Item.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/dining/AICharacterControl.h"
#include "game/dining/CustomerManager.h"
#include "game/dining/Order_UI_Manager.h"
#include "game/dining/ProductDeliver_AtTable.h"
#include "game/dining/Table_Base.h"

namespace {
// Animator flags the character rig shows: sitting on the chair, and the arms up with food.
constexpr const char* kSit = "Sit";
constexpr const char* kEat = "Eat";
constexpr float kEatenScale = 0.2f;  // share of its size a product keeps when eaten up
// Metres from the exit at which a leaving customer counts as gone: a group leaves together and
// all its members head for the one exit point, where only one of them can stand.
constexpr float kExitReach = 1.0f;
}  // namespace

void Customer::Awake() {
    nav_ = getComponent<AICharacterControl>();
    if (bh::NavMeshAgent* a = object().getComponentInChildren<bh::NavMeshAgent>(true)) {
        agent_ = a;
        // Kept because FinishedEating widens the agent's stopping distance for the exit, and
        // OnEnable has to put the seat's value back.
        seatReach_ = a->stoppingDistance;
    }
    animator_ = object().getComponentInChildren<bh::Animator>(true);
    body_ = getComponent<bh::Rigidbody>();
    lookAt_ = object().getComponentInChildren<Customer_LookAtPlayer>(true);
    if (bh::NavObstacle* o = getComponent<bh::NavObstacle>()) {
        obstacle_ = o;
        // A carving obstacle would cut the mesh under the customer's own feet as he leaves.
        if (o->carving) {
            bh::Log::error("level data: " + world().pathOf(object()) +
                           ": the customer's NavObstacle carves, which would cut his own path; "
                           "it stands in the crowd instead");
            o->carving = false;
        }
    }
    lastPosition_ = object().position();
}

void Customer::lookAtPlayer(bool on) {
    if (Customer_LookAtPlayer* l = lookAt_.get()) l->setEnabled(on);
}

void Customer::setSitting(bool sitting) {
    if (bh::Animator* a = animator_.get()) a->SetBool(kSit, sitting);
}

void Customer::OnEnable() {
    // Out of the pool for a new visit: he walks to a seat, which he must reach exactly.
    if (bh::NavMeshAgent* a = agent_.get()) a->stoppingDistance = seatReach_;
}

void Customer::SitDown() {
    seated_ = true;
    lookAtPlayer(true);
    // Physics must not push him off the chair; FinishedEating undoes this and the obstacle switch
    // below.
    if (bh::Rigidbody* b = body_.get()) b->isKinematic = true;
    if (bh::NavObstacle* o = obstacle_.get()) o->setEnabled(false);
    setSitting(true);
}

void Customer::Update() {
    const float dt = world().time().deltaTime;
    bh::Vec3 p = object().position();
    bh::Vec3 d = p - lastPosition_;
    // Height is ignored and the distance is squared: 1e-6 is 0.001 squared, so less than a
    // millimetre in one frame counts as standing. A larger step, or being seated, sets the count
    // back to zero.
    still_ = (!seated_ && d.x * d.x + d.z * d.z < 1e-6f) ? still_ + dt : 0.0f;
    lastPosition_ = p;

    Table_Base* table = CurrentTable.get();
    if (!table || !seated_) return;
    if (IsEating) {
        CurrentEatingTime -= dt;
        lookAtPlayer(false);
        if (bh::Animator* a = animator_.get()) a->Play("happy");
        if (bh::Object* food = EatingItem.get()) {
            // The product shrinks as it is eaten.
            Item* it = food->getComponent<Item>();
            // A zero iniscale is taken as not set, and the product is then treated as having scale
            // one.
            bh::Vec3 full = it && it->iniscale != bh::Vec3{} ? it->iniscale : bh::Vec3::one();
            float left =
                EatingTime > 0 ? std::clamp(CurrentEatingTime / EatingTime, 0.0f, 1.0f) : 0.0f;
            // With EatingTime 5 and 2.5 seconds left, left is 0.5 and the product has 0.2 + 0.8 *
            // 0.5 = 0.6 of its full size. At the end it has 0.2, not zero.
            food->localScale = full * (kEatenScale + (1 - kEatenScale) * left);
        }
        if (CurrentEatingTime < 0) finishProduct();
    } else {
        takeProduct();
    }
}

// Claims the front product and starts eating at once, while the tween still carries it to him. The
// item is read before the list is changed, and the zone is updated even when that item no longer
// exists; in that case he stays idle and Update tries again next frame.
void Customer::takeProduct() {
    Table_Base* table = CurrentTable.get();
    ProductDeliver_AtTable* zone = table ? table->productDeliver_AtTable.get() : nullptr;
    if (!zone || zone->ProductsInTable.empty()) return;
    Item* item = zone->ProductsInTable.front().get();
    zone->decreaseCounter();
    zone->RemoveProductFromList();
    if (!item) return;
    bh::Object& food = item->object();
    EatingItem = &food;
    customerStatus = CustomerStatus::Eating;
    CurrentEatingTime = EatingTime;
    IsEating = true;
    // Tweens still running on the product end here, or they would go on changing it against the
    // move below.
    bh::tween::killAll(food, true);
    bh::Object* serving = nullptr;
    // A seat index out of range, or a missing serving point, sends the food to the customer's own
    // position instead.
    if (chairIndex >= 0 && chairIndex < static_cast<int>(table->ServingPositons_AtTable.size()))
        serving = table->ServingPositons_AtTable[static_cast<size_t>(chairIndex)].get();
    bh::Vec3 to = serving ? serving->position() : object().position();
    ReferenceManager* refs = ReferenceManager::Instance();
    // The callback holds a handle, not a bare pointer, because the customer may be destroyed
    // before the move ends.
    bh::Ref<Customer> self = this;
    bh::tween::move(food, to, refs ? refs->movementSpeed : 0.25f).onComplete([self] {
        Customer* c = self.get();
        if (c && !c->IsEating) {
            c->customerStatus = CustomerStatus::Eating;
            c->CurrentEatingTime = c->EatingTime;
        }
    });
    // He turns to his food.
    bh::Vec3 toFood = to - object().position();
    // Only the direction along the ground is used, so he stays upright. Within a centimetre (0.01
    // squared is 1e-4) there is no direction to face, as when the food comes to his own position.
    if (toFood.x * toFood.x + toFood.z * toFood.z > 1e-4f)
        object().lookAt(object().position() + bh::Vec3{toFood.x, 0, toFood.z});
    if (bh::Animator* a = animator_.get()) a->SetBool(kEat, true);
}

void Customer::finishProduct() {
    ++eaten_;
    customerStatus = CustomerStatus::NotEating;
    CurrentEatingTime = EatingTime;
    if (bh::Object* food = EatingItem.get()) {
        Item* it = food->getComponent<Item>();
        bh::tween::killAll(*food);
        // Update has shrunk the product, and the pool will hand the same object out again, so its
        // size is restored before it goes back.
        if (it && it->iniscale != bh::Vec3{}) food->localScale = it->iniscale;
        if (PoolingManager* pools = PoolingManager::Instance())
            pools->Destroy(it ? it->rawMaterial : RawMaterial::None, *food);
    }
    EatingItem = nullptr;
    IsEating = false;
    if (bh::Animator* a = animator_.get()) a->SetBool(kEat, false);
    Table_Base* table = CurrentTable.get();
    Order_UI_Manager* order = table ? table->order_UI_Manager.get() : nullptr;
    if (!order) return;
    ++order->OrderEatenByCustomeers;
    // By now IsEating is false and EatingItem is empty, so a FinishedEating that follows from this
    // call finds no product to return a second time.
    if (order->IsAllCustomersDoneEating()) table->customersDoneEating();
}

void Customer::StartEating() {
    if (IsEating) return;
    customerStatus = CustomerStatus::Eating;
    CurrentEatingTime = EatingTime;
}

// Ends the visit even in the middle of a product, which is returned to its pool without being
// counted as eaten or added to the order.
void Customer::FinishedEating() {
    if (IsEating) {
        // Nothing is left to count; the product he holds goes back all the same.
        if (bh::Object* food = EatingItem.get())
            if (PoolingManager* pools = PoolingManager::Instance()) {
                Item* it = food->getComponent<Item>();
                bh::tween::killAll(*food);
                if (it && it->iniscale != bh::Vec3{}) food->localScale = it->iniscale;
                pools->Destroy(it ? it->rawMaterial : RawMaterial::None, *food);
            }
        EatingItem = nullptr;
        IsEating = false;
    }
    lookAtPlayer(false);
    if (bh::Rigidbody* b = body_.get()) b->isKinematic = false;
    seated_ = false;
    setSitting(false);
    if (bh::Animator* a = animator_.get()) a->SetBool(kEat, false);
    CustomerManager* manager = CustomerManager::Instance();
    bh::Object* exit = manager ? manager->Final_pos.get() : nullptr;
    // The larger of the two wins: a seat reach of 0.2 becomes 1.0 for the walk out, while 1.5
    // would stay.
    if (bh::NavMeshAgent* a = agent_.get()) a->stoppingDistance = std::max(seatReach_, kExitReach);
    if (AICharacterControl* nav = nav_.get()) {
        bh::Ref<Customer> self = this;
        nav->SetTarget(exit, [self](bh::Object& who) {
            if (Customer* c = self.get()) c->CustomerLeftBuilding(who);
        });
    }
    if (bh::NavObstacle* o = obstacle_.get()) o->setEnabled(true);
    // Without a table, Update only tracks how long he stands still.
    CurrentTable = nullptr;
}

// Parking makes the object inactive; when GetNextCustomer activates it again, OnEnable restores
// the stopping distance for the next seat.
void Customer::CustomerLeftBuilding(bh::Object&) {
    if (CustomerManager* manager = CustomerManager::Instance()) manager->AddToFreePool(*this);
}

BH_REGISTER_COMPONENT(Customer) {
    using C = Customer;
    type.field("customerStatus", &C::customerStatus);
    type.field("EatingTime", &C::EatingTime);
    type.field("CurrentEatingTime", &C::CurrentEatingTime);
    type.field("IsEating", &C::IsEating);
    type.field("EatingItem", &C::EatingItem);
    type.field("chairIndex", &C::chairIndex);
    type.field("CurrentTable", &C::CurrentTable);
}
