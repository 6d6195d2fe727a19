#pragma once
// A customer: walks in from the entrance to his seat (the table sends him), waits there until a
// product stands on his table, takes the oldest one to his serving point and eats it for
// `EatingTime` seconds, then the next, until the table's whole order is eaten; then he walks
// out to the exit and is parked in the customer pool. He eats only once he has sat down.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"

namespace bh {
class Animator;
class NavMeshAgent;
class NavObstacle;
class Rigidbody;
}  // namespace bh
class AICharacterControl;
class Customer_LookAtPlayer;
class Table_Base;

class Customer : public bh::Component {
    BH_COMPONENT(Customer)
  public:
    CustomerStatus customerStatus = CustomerStatus::NotEating;  ///< informational
    float EatingTime = 5;         ///< seconds one product takes to eat
    float CurrentEatingTime = 5;  ///< seconds left of the product being eaten
    bool IsEating = false;        ///< he holds a product and eats it
    bh::Ref<bh::Object> EatingItem;
    int32_t chairIndex = 0;  ///< his seat at the table, also the index of his serving point
    bh::Ref<Table_Base> CurrentTable;  ///< the table he belongs to; null when at none

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    /// The table has seen him reach his seat: he faces the player, his body turns kinematic and
    /// his navigation obstacle goes off while he sits.
    void SitDown();
    /// The group's order is eaten: he walks to the exit and leaves his table.
    void FinishedEating();
    /// Arrival callback at the exit: back to the customer pool.
    void CustomerLeftBuilding(bh::Object& self);
    /// Starts the eating countdown unless he is eating already.
    void StartEating();

    /// Seated at his current table (he reached the seat it sent him to).
    bool isSeated() const { return seated_; }
    /// Seconds he has stood without moving while not seated.
    float stillSeconds() const { return still_; }
    /// Products he has eaten up, over all his visits.
    int productsEaten() const { return eaten_; }

  private:
    void takeProduct();
    void finishProduct();
    void setSitting(bool sitting);
    void lookAtPlayer(bool on);

    bh::Ref<AICharacterControl> nav_;
    bh::Ref<bh::Animator> animator_;
    bh::Ref<bh::Rigidbody> body_;
    bh::Ref<bh::NavObstacle> obstacle_;
    bh::Ref<bh::NavMeshAgent> agent_;
    float seatReach_ = 0;  // the agent's stopping distance from the level data, metres
    bh::Ref<Customer_LookAtPlayer> lookAt_;
    bool seated_ = false;
    bh::Vec3 lastPosition_;
    float still_ = 0;
    int eaten_ = 0;
};
