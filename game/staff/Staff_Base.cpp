/*
 * Runs the loop that waiters and box workers share. A polling sequence started in OnEnable calls
 * begin() once the derived class allows it, and from then on Update does the work each frame: it
 * sits out a wait, watches a walk or lets the derived class work at its station. A walk starts in
 * walkTo and ends either in onArrival, which hands over to arrived(), or in giveUp, which turns
 * the errand into a timed wait. The walk number, walking_ and errand_ tie these paths together, so
 * they must change in step.
 */
#include "game/staff/Staff_Base.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "game/dining/AICharacterControl.h"
#include "game/level/Level_Base.h"
#include "game/progression/UnlockedParameters_Cooker.h"
#include "game/staff/ItemReciver_Waiter_AI.h"

namespace {
// A helper held off its point by another one standing there: close enough, metres, and how
// long it has not got closer, seconds.
constexpr double kCrowdedDistance = 1.5;
constexpr double kCrowdedSeconds = 1.0;
// A walk that has not got closer by kProgress metres in this many seconds is going nowhere.
constexpr double kNoHeadwaySeconds = 8.0;
constexpr double kProgress = 0.1;
// Moving less than this many metres a frame is standing still.
constexpr float kStill = 0.02f;
// The delay of the second setting of a walk, seconds.
constexpr double kReissueSeconds = 0.01;
}  // namespace

// Enabling again would otherwise add a second idle check beside one still running. A helper that
// is already Serving stays so, and begin() is not repeated.
void Staff_Base::OnEnable() {
    stopAllSequences();
    startSequence(idleCheck());
}

void Staff_Base::lookUp() {
    // The idle check runs from OnEnable, before the first frame: the first errand may come first.
    if (lookedUp_) return;
    // Set before the lookups, so a part that is missing is searched for once and stays null; users
    // of these references test for that.
    lookedUp_ = true;
    control_ = getComponent<AICharacterControl>();
    collider_ = getComponent<bh::Collider>();
}

// Seeds the position and time so that stillSeconds counts from here. Missing parts are reported
// but do not stop the helper.
void Staff_Base::Start() {
    lookUp();
    lastPosition_ = object().position();
    movedAt_ = world().time().time;
    if (!control_) reportOnce(&object(), "has no AICharacterControl to walk with");
    if (!collider_) reportOnce(&object(), "has no collider for the stations to see");
    if (!stack()) reportOnce(&object(), "has no ItemReciver_Waiter_AI to carry with");
}

// The status changes before begin() runs, so later polls fail the test and the first errand is
// started only once, although the polling goes on.
bh::Sequence Staff_Base::idleCheck() {
    while (true) {
        if (Enum_waiterStatus == WaiterStatus::Idle && mayStart()) {
            Enum_waiterStatus = WaiterStatus::Serving;
            begin();
        }
        co_await bh::waitSeconds(pollSeconds());
    }
}

bh::Collider* Staff_Base::collider() const {
    return collider_.get();
}

ItemReciver_Waiter_AI* Staff_Base::stack() const {
    return getComponent<ItemReciver_Waiter_AI>();
}

const std::vector<bh::Ref<UnlockedParameters_Cooker>>* Staff_Base::cookerEntries() {
    Level_Base* level = Level_Base::Instance();
    return level ? &level->UnlockedParameters : nullptr;
}

bool Staff_Base::IsAnyMachineActive() const {
    if (auto* entries = cookerEntries())
        for (const auto& e : *entries)
            if (e && e->AreaStatus == Status::Unlocked) return true;
    return false;
}

// With 3 entries the index runs 0, 1, 2, 0. Without entries n is 0, so any result is set back to
// 0.
void Staff_Base::DOIncreamentForNextTarget(bh::Object*) {
    auto* entries = cookerEntries();
    int n = entries ? static_cast<int>(entries->size()) : 0;
    ++current_UnlockCooker;
    if (current_UnlockCooker >= n || current_UnlockCooker < 0) current_UnlockCooker = 0;
}

// Entry 0 is returned without looking at its status, and its reference may be null, so callers
// must test the result. With entry 2 locked, index 2 gives entry 0.
UnlockedParameters_Cooker* Staff_Base::cookerToVisit(int index) const {
    auto* entries = cookerEntries();
    if (!entries || entries->empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(entries->size()))
        if (UnlockedParameters_Cooker* e = (*entries)[static_cast<size_t>(index)].get();
            e && e->AreaStatus == Status::Unlocked)
            return e;
    return entries->front().get();
}

// Only the object is compared, not the text: after one message about an object, later ones about
// it are dropped.
void Staff_Base::reportOnce(const bh::Object* about, const std::string& what) {
    for (const auto& r : reported_)
        if (r.get() == about) return;
    reported_.push_back(const_cast<bh::Object*>(about));
    bh::Log::error("level data: " + world().pathOf(object()) + " (" + std::string(typeName()) +
                   "): " + what);
}

void Staff_Base::walkTo(bh::Object* point, Errand errand, const bh::Object* owner,
                        const char* field) {
    errand_ = errand;
    target_ = point;
    // The new number makes arrivals of earlier walks fail the test in onArrival.
    const uint32_t serial = ++serial_;
    walking_ = true;
    walkStart_ = world().time().time;
    // The huge start value makes the first measured distance count as progress. Likewise -1e9 for
    // pathCheckedAt_ lets the first partial path be searched at once.
    bestDistance_ = 1e9;
    bestAt_ = walkStart_;
    pathCheckedAt_ = -1e9;
    reissueAt_ = reissuesWalks() ? walkStart_ + kReissueSeconds : -1;
    if (!point) {
        if (owner && field)
            giveUp("cannot walk to " + world().pathOf(*owner) + ": its " + field + " is not set",
                   owner);
        else
            giveUp("has no point to walk to for its next errand");
        return;
    }
    lookUp();
    AICharacterControl* control = control_.get();
    if (!control) {
        giveUp("cannot walk");
        return;
    }
    // The callback holds a reference instead of `this`, so an arrival after the helper is gone
    // does nothing.
    bh::Ref<Staff_Base> self = this;
    control->SetTarget(point, [self, serial](bh::Object&) {
        if (Staff_Base* s = self.get()) s->onArrival(serial);
    });
}

void Staff_Base::onArrival(uint32_t serial) {
    if (serial != serial_ || !walking_) return;
    // Cleared before arrived(), which may start the next walk; clearing it afterwards would cancel
    // that walk. It also drops a second arrival of the same walk.
    walking_ = false;
    reissueAt_ = -1;
    arrived(errand_);
}

void Staff_Base::standStill() {
    walking_ = false;
    reissueAt_ = -1;
    if (AICharacterControl* c = control_.get()) {
        c->SetTarget(nullptr, nullptr);
        if (c->character) c->character->StandStill();
    }
}

void Staff_Base::giveUp(const std::string& why, const bh::Object* about) {
    ++unreachable_;
    bh::Object* point = target_.get();
    if (about)
        reportOnce(about, why);
    else
        reportOnce(point ? point : &object(), point ? why + ": " + world().pathOf(*point) : why);
    // The next errand is not started here but by Update once the wait is over. walkTo itself can
    // end in giveUp, so going straight on could loop without end when no point is reachable.
    standStill();
    errand_ = Errand::Wait;
    waitUntil_ = world().time().time + pollSeconds();
}

void Staff_Base::watchWalk() {
    AICharacterControl* control = control_.get();
    bh::NavMeshAgent* agent = control ? control->agent.get() : nullptr;
    bh::Object* point = target_.get();
    const double now = world().time().time;
    if (!point) {
        giveUp("lost the point it walked to");
        return;
    }
    // No distance can be judged yet, so this case is timed from the start of the walk and leaves
    // before the tests below.
    if (!agent || !agent->hasPath() || agent->pathPending()) {
        if (now - walkStart_ > kNoHeadwaySeconds) giveUp("finds no path to its point");
        return;
    }
    if (agent->pathStatus() != bh::NavPathStatus::Complete && now - pathCheckedAt_ >= 1.0) {
        // The crowd walks a partial corridor while it plans the rest, or after the mesh
        // changed under it; a full search tells whether the point is really cut off.
        pathCheckedAt_ = now;
        if (world().system<bh::NavMesh>().findPath(object().position(), point->position(),
                                                   corners_) != bh::NavPathStatus::Complete) {
            giveUp("cannot reach its point");
            return;
        }
    }
    double d = agent->remainingDistance();
    // Compared with the best distance so far, not the last frame, so slow progress adds up. From a
    // best of 4.0 m, 3.95 changes nothing, while 3.89 becomes the new best and restarts the clock.
    if (d < bestDistance_ - kProgress) {
        bestDistance_ = d;
        bestAt_ = now;
    }
    if (d <= kCrowdedDistance && now - bestAt_ > kCrowdedSeconds) {
        // Someone stands on the point: serve from here.
        const uint32_t serial = serial_;
        // standStill clears walking_, and onArrival ignores a helper that is not walking, so the
        // flag is raised again in between. Stopping comes first because arrived() may already set
        // a new target.
        standStill();
        walking_ = true;
        onArrival(serial);
        return;
    }
    if (now - bestAt_ > kNoHeadwaySeconds) giveUp("makes no headway to its point");
}

void Staff_Base::Update() {
    const double now = world().time().time;
    bh::Vec3 p = object().position();
    bh::Vec3 m = p - lastPosition_;
    // Measured from the last recorded position, so small steps add up: at 0.015 m a frame, the
    // second frame makes 0.03 m and counts as a move.
    if (std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z) > kStill) {
        lastPosition_ = p;
        movedAt_ = now;
    }
    if (errand_ == Errand::Wait) {
        if (now >= waitUntil_) {
            // Reset before the call, which starts a walk and sets errand_ itself; the other order
            // would erase the new errand.
            errand_ = Errand::None;
            TakeSomeDelay_and_MoneToNextCooker();
        }
        return;
    }
    if (walking_) {
        if (reissueAt_ >= 0 && now >= reissueAt_) {
            // The same walk set again; a newer errand has its own number and is left alone.
            reissueAt_ = -1;
            const uint32_t serial = serial_;
            bh::Ref<Staff_Base> self = this;
            if (AICharacterControl* c = control_.get())
                c->SetTarget(target_.get(), [self, serial](bh::Object&) {
                    if (Staff_Base* s = self.get()) s->onArrival(serial);
                });
        }
        watchWalk();
        return;
    }
    // Reached in each frame without a wait or a walk, even before the loop has begun, so derived
    // classes must check for themselves that they stand at a station.
    atStation();
}

double Staff_Base::stillSeconds() const {
    return world().time().time - movedAt_;
}

const char* Staff_Base::stateName() const {
    if (Enum_waiterStatus == WaiterStatus::Idle) return "idle";
    switch (errand_) {
        case Errand::PickUp:
            return walking_ ? "toPickUp" : "atPickUp";
        case Errand::Drop:
            return walking_ ? "toDrop" : "atDrop";
        case Errand::Garbage:
            return walking_ ? "toBin" : "atBin";
        case Errand::Wait:
            return "waiting";
        case Errand::None:
            break;
    }
    return "idle";
}

BH_REGISTER_COMPONENT(Staff_Base) {
    type.field("Enum_waiterStatus", &Staff_Base::Enum_waiterStatus);
    type.field("order_UI_Manager", &Staff_Base::order_UI_Manager);
    type.field("current_UnlockCooker", &Staff_Base::current_UnlockCooker);
    type.field("IsAtPckUpSpot", &Staff_Base::IsAtPckUpSpot);
    type.field("IsAtDropSpot", &Staff_Base::IsAtDropSpot);
}
