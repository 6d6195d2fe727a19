#pragma once
// The garbage bin. Waiters carrying products that no table needs stand at its waiter point and
// throw them in, one a second; the player standing in the bin loses his stack from the top, the
// first product a second after he first steps in and then one every 0.05 s. Each product leaves
// its carrier's stack as it is thrown, jumps into the bin and goes back to its pool when it
// lands. The bin registers itself as the level's ReferenceManager.garbageSystem on its first
// frame.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

class Item;
class ProductReciever_Base;
namespace bh {
class Collider;
}

class GarbageSystem : public bh::Component {
    BH_COMPONENT(GarbageSystem)
  public:
    static constexpr float kThrowSeconds = 1.0f;  ///< one product's jump into the bin
    static constexpr float kJumpPower = 4.0f;

    float t_For_Prod_in_Player = 1;                     ///< seconds until the player's next product
    float t_For_Prod_in_Player_Adjustment_Val = 0.05f;  ///< seconds between the player's products
    bh::Ref<bh::Object> GarbageDestination;             ///< products land at its origin
    bool IsPlayerTotalyEmpty = false;                   ///< not used
    bh::Ref<bh::Object> StandingPosFor_Waiter;          ///< where waiters stand to throw
    bool SendNext_Waiter = true;                        ///< no waiter product is in the air

    void Start() override;
    /// The player's timer runs down every physics step he stands in the bin (it is not reset
    /// when he leaves, so a later visit throws at once).
    void OnTriggerStay(bh::Collider& other) override;

    /// Throws the player's top landed product (several may be in the air at once).
    void RemoveItems_FromPlayer(ProductReciever_Base& carrier);

    /// Throws the waiter's top landed product, unless one of a waiter's is already in the air.
    void RemoveItems_From_Waiter(ProductReciever_Base& carrier);
    /// A thrown product has landed: make sure it has left `carrier`'s list, give it back to its
    /// pool and open the waiter channel.
    void DeactivateObj(ProductReciever_Base* carrier, bh::Object& obj, bool waiter);

    /// Products in the air toward the bin.
    int inTheAir() const { return inTheAir_; }
    /// Products thrown in so far.
    long long thrownCount() const { return thrown_; }

  private:
    /// Takes `top` off `carrier` and jumps it into the bin.
    void throwItem(ProductReciever_Base& carrier, Item& top, bool waiter);

    int inTheAir_ = 0;
    long long thrown_ = 0;
};
