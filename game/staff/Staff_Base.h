#pragma once
// What a waiter and a box worker share: the status and the idle check that starts their loop,
// the index of the cooker they visit next, and walking to an errand's standing point with the
// navigation controller.
//
// An errand is one walk and what the helper does when it gets there. Every walk has a number;
// an arrival (or a delayed re-issue) that belongs to an older walk is ignored, so a newer errand
// always wins. A helper that cannot get to its point (no point in the level, a point off the
// mesh or walled in, a walk that makes no headway) logs it once per point, waits one poll of its
// idle check and takes its next errand. One that is held off its point by another helper
// standing there counts as arrived once it is close and stops getting closer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"
#include "game/core/Enums.h"
#include "game/player/CarrierErrands.h"

namespace bh {
class Collider;
}
class AICharacterControl;
class ItemReciver_Waiter_AI;
class Order_UI_Manager;
class UnlockedParameters_Cooker;

class Staff_Base : public bh::Component, public CarrierErrands {
    BH_COMPONENT(Staff_Base)
  public:
    /// Idle until the loop starts, Serving from then on (it never goes back).
    WaiterStatus Enum_waiterStatus = WaiterStatus::Idle;
    bh::Ref<Order_UI_Manager> order_UI_Manager;  ///< not used by the loop
    /// Index into the level's cooker unlock entries of the cooker visited next.
    int32_t current_UnlockCooker = 0;
    bool IsAtPckUpSpot = false;  ///< stands at its pick-up station
    bool IsAtDropSpot = false;   ///< stands at its drop station

    void OnEnable() override;
    void Start() override;
    void Update() override;

    /// Advances current_UnlockCooker, wrapping at the number of cooker entries.
    void DOIncreamentForNextTarget(bh::Object* ignored = nullptr);
    /// At least one cooker entry is unlocked.
    bool IsAnyMachineActive() const;

    // --- what the driver and tests read ---------------------------------------------------
    /// "idle", "toPickUp", "atPickUp", "toDrop", "atDrop", "toBin", "atBin" or "waiting".
    const char* stateName() const;
    /// Where the current errand leads (its standing point), or null.
    bh::Object* errandTarget() const { return target_.get(); }
    /// Seconds since the helper last moved by a few centimetres.
    double stillSeconds() const;
    /// Walks given up because the point could not be reached.
    int unreachableCount() const { return unreachable_; }
    /// Errands started (walks asked for).
    long long errandCount() const { return serial_; }
    ItemReciver_Waiter_AI* stack() const;

  protected:
    enum class Errand : uint8_t { None, PickUp, Drop, Garbage, Wait };

    /// Seconds between two idle checks (also the wait after an unreachable point).
    virtual float pollSeconds() const = 0;
    /// Whether the idle check may start the loop now.
    virtual bool mayStart() const = 0;
    /// The first errand of the loop.
    virtual void begin() = 0;
    /// The walk of `errand` has arrived.
    virtual void arrived(Errand errand) = 0;
    /// The per-frame work at the station it stands at.
    virtual void atStation() = 0;
    /// Whether every walk is set a second time 0.01 s later.
    virtual bool reissuesWalks() const { return false; }

    /// Walks to `point`; on arrival `arrived(errand)` runs. A null point is unreachable: it is
    /// reported as the `field` of `owner` that is not set.
    void walkTo(bh::Object* point, Errand errand, const bh::Object* owner = nullptr,
                const char* field = nullptr);
    /// Forgets the current walk: the helper stands where it is.
    void standStill();
    /// The cooker entry the helper visits at `index`: that entry if it is unlocked, else
    /// entry 0. Null without entries.
    UnlockedParameters_Cooker* cookerToVisit(int index) const;
    static const std::vector<bh::Ref<UnlockedParameters_Cooker>>* cookerEntries();
    bh::Collider* collider() const;
    /// Logs a level-data error about `what` the first time it is reported for this helper.
    void reportOnce(const bh::Object* about, const std::string& what);

    Errand errand_ = Errand::None;

  private:
    bh::Sequence idleCheck();
    void lookUp();
    void onArrival(uint32_t serial);
    void giveUp(const std::string& why, const bh::Object* about = nullptr);
    void watchWalk();

    bh::Ref<AICharacterControl> control_;
    bh::Ref<bh::Collider> collider_;
    bh::Ref<bh::Object> target_;
    uint32_t serial_ = 0;
    bool walking_ = false;
    bool lookedUp_ = false;
    double walkStart_ = 0;
    double bestDistance_ = 0, bestAt_ = 0;  // closest the walk got, and when
    double reissueAt_ = -1;
    double pathCheckedAt_ = -1e9;          // when a partial corridor was last searched in full
    std::vector<bh::Vec3> corners_;
    double waitUntil_ = 0;
    bh::Vec3 lastPosition_{};
    double movedAt_ = 0;
    int unreachable_ = 0;
    std::vector<bh::Ref<bh::Object>> reported_;
};
