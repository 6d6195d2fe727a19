// Level-data rules of the hired helpers: the points they walk to, the cooker entries they go
// by, their parts, the followers' template and the player's worker line.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/data/Instantiate.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/core/LevelCheck.h"
#include "game/dining/AICharacterControl.h"
#include "game/dining/Table_Base.h"
#include "game/economy/GarbageSystem.h"
#include "game/level/Level_Base.h"
#include "game/player/WorkerReciever_In_Player.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/production/ProductionArea_Workers.h"
#include "game/progression/UnlockedParameters_Cooker.h"
#include "game/progression/UnlockedParameters_WaiterAI.h"
#include "game/progression/UnlockedParameters_WorkerAI.h"
#include "game/staff/ItemReciver_Waiter_AI.h"
#include "game/staff/WaiterAI_Cooker_Serving.h"
#include "game/staff/WaiterAI_TableServing.h"
#include "game/staff/WorkerAI.h"

namespace {
// A helper arrives within its agent's stopping distance; the helpers use 0.25 m.
constexpr float kStaffArrive = 0.35f;

// Waiters and box workers both derive from Staff_Base, so one lookup covers both kinds. Rules that
// matter only when someone walks the level ask this first.
bool levelHasHelpers(bh::Scene& scene) {
    return !componentsInScene<Staff_Base>(scene).empty();
}
}  // namespace

BH_LEVEL_CHECK(cookerEntriesGiveTheHelpersTheirPoints) {
    for (auto* c : componentsInScene<UnlockedParameters_Cooker>(scene)) {
        // Gathers the names of the unset fields so that one report call serves all four. Each
        // field adds at most one name, so n cannot pass the array's size; an entry lacking only
        // dropArea_Boxes gives n = 1 and a single error.
        const char* missing[4] = {};
        int n = 0;
        if (!c->ProductArea) missing[n++] = "ProductArea";
        if (!c->WaiterStaning_position) missing[n++] = "WaiterStaning_position";
        if (!c->dropArea_Boxes) missing[n++] = "dropArea_Boxes";
        if (!c->WaiterStaning_Pos_For_Boxes) missing[n++] = "WaiterStaning_Pos_For_Boxes";
        for (int i = 0; i < n; ++i)
            report.error(c->object(), "UnlockedParameters_Cooker", missing[i],
                         "names no object; waiters and box workers go by it");
    }
    for (auto* level : componentsInScene<Level_Base>(scene)) {
        const auto& entries = level->UnlockedParameters;
        // An empty list is an error only when helpers exist, but it always ends the turn of this
        // level, because the test below reads entries[0].
        if (entries.empty()) {
            if (levelHasHelpers(scene))
                report.error(level->object(), "Level_Base", "UnlockedParameters",
                             "lists no cooker; the helpers have none to visit");
            continue;
        }
        // Helpers visit entry 0 in place of a locked cooker, so it must be open whenever any is.
        bool any = false;
        // A null entry counts as not unlocked. For the states Locked, Unlocked, `any` becomes true
        // and entry 0 is reported; when all are locked it stays false and nothing is said.
        for (const auto& e : entries) any |= e && e->AreaStatus == Status::Unlocked;
        if (any && (!entries[0] || entries[0]->AreaStatus != Status::Unlocked))
            report.error(level->object(), "Level_Base", "UnlockedParameters",
                         "entry 0 is locked while a later cooker is open; helpers visit entry 0 "
                         "in place of a locked cooker");
        // The pile's standing point is looked at only if this first test passes. A level with
        // neither helpers nor pile also gets to the second branch, where the null test on `pile`
        // stops it.
        if (levelHasHelpers(scene) && !level->productionArea_Boxes)
            report.error(level->object(), "Level_Base", "productionArea_Boxes",
                         "names no box pile for the box workers");
        else if (ProductionArea_Boxes* pile = level->productionArea_Boxes.get();
                 pile && !pile->WaiterPickUp_Position && levelHasHelpers(scene))
            report.error(pile->object(), "ProductionArea_Boxes", "WaiterPickUp_Position",
                         "names no object; box workers load there");
    }
}

// Checks each helper for what Staff_Base looks up at run time, then the bins, then the hire pads.
// The parts are tested one after another without leaving the loop, so a helper lacking several
// gets an error for each.
BH_LEVEL_CHECK(helpersHaveTheirParts) {
    for (auto* s : componentsInScene<Staff_Base>(scene)) {
        std::string type(s->typeName());
        const bh::Object& o = s->object();
        if (!o.getComponent<AICharacterControl>())
            report.error(o, type, "", "has no AICharacterControl to walk with");
        if (!o.getComponentInChildren<bh::NavMeshAgent>(true))
            report.error(o, type, "", "has no NavMeshAgent");
        // The collider is what a box worker hands to the pile and the drop area. Without one its
        // atStation returns at once, and it would stand at the station without loading or
        // unloading.
        if (!o.getComponent<bh::Collider>())
            report.error(o, type, "", "has no collider for the stations to see");
        ItemReciver_Waiter_AI* stack = o.getComponent<ItemReciver_Waiter_AI>();
        if (!stack)
            report.error(o, type, "", "has no ItemReciver_Waiter_AI to carry with");
        else if (!stack->ProductHolder_Parent)
            report.error(o, "ItemReciver_Waiter_AI", "ProductHolder_Parent", "names no object");
        // Only waiters are held to this: the box workers' loop has pick-up and drop errands and
        // none to a bin. The error is given per waiter, not once per level.
        if (dynamic_cast<WaiterAI_TableServing*>(s)) {
            auto bins = componentsInScene<GarbageSystem>(scene);
            if (bins.empty())
                report.error(o, type, "", "the level has no GarbageSystem for unwanted products");
        }
    }
    // Bins are checked whether or not the level has a waiter.
    for (auto* g : componentsInScene<GarbageSystem>(scene)) {
        if (!g->StandingPosFor_Waiter)
            report.error(g->object(), "GarbageSystem", "StandingPosFor_Waiter", "names no object");
        if (!g->GarbageDestination)
            report.error(g->object(), "GarbageSystem", "GarbageDestination", "names no object");
    }
    // A hire pad brings in the helper its stack belongs to.
    auto checkHire = [&](UnlockedParameters_Base& u, const char* type, bool waiter,
                         const bh::Ref<ProductReciever_Base>& stack) {
        // The pad refers to the stack by its base type, so the helper is found through the object
        // the stack sits on. An unset reference leaves `who` null and is reported like a stack
        // without a helper.
        ProductReciever_Base* s = stack.get();
        Staff_Base* who = s ? s->object().getComponent<Staff_Base>() : nullptr;
        // The cast tells whether the helper is a table waiter, and that must equal the pad's flag:
        // a worker pad passes false, so a stack on a WaiterAI_TableServing gives true != false and
        // an error. The branch after it may use `s` without a test, since a non-null `who` implies
        // a non-null `s`.
        if (!who || (dynamic_cast<WaiterAI_TableServing*>(who) != nullptr) != waiter)
            report.error(u.object(), type, "itemReciver_Waiter_AI",
                         std::string("names no stack of a ") +
                             (waiter ? "WaiterAI_TableServing" : "WaiterAI_Cooker_Serving"));
        else if (u.AreaStatus == Status::Locked && s->object().activeSelf())
            report.error(s->object(), type, "itemReciver_Waiter_AI",
                         "the helper of a locked hire pad is in play from the start");
    };
    for (auto* u : componentsInScene<UnlockedParameters_WaiterAI>(scene))
        checkHire(*u, "UnlockedParameters_WaiterAI", true, u->itemReciver_Waiter_AI);
    for (auto* u : componentsInScene<UnlockedParameters_WorkerAI>(scene))
        checkHire(*u, "UnlockedParameters_WorkerAI", false, u->itemReciver_Waiter_AI);
}

BH_LEVEL_CHECK(followersFitTheWorkerLine) {
    for (auto* line : componentsInScene<WorkerReciever_In_Player>(scene)) {
        int slots = static_cast<int>(line->workers_In_Player.size());
        // Spare positions are allowed, missing ones are not: 4 positions for a capacity of 5 is an
        // error, 6 positions pass.
        if (slots < line->CurrentRecievingCapacity)
            report.error(line->object(), "WorkerReciever_In_Player", "workers_In_Player",
                         "has " + std::to_string(slots) + " follow positions for " +
                             std::to_string(line->CurrentRecievingCapacity) + " followers");
        // Every position is checked, including those beyond the current capacity.
        for (int i = 0; i < slots; ++i)
            if (!line->workers_In_Player[static_cast<size_t>(i)])
                report.error(line->object(), "WorkerReciever_In_Player", "workers_In_Player",
                             "position " + std::to_string(i) + " names no object");
    }
    auto hasBlend = [](const bh::Object& o) {
        const bh::Animator* a = o.getComponentInChildren<bh::Animator>(true);
        return a && std::find(a->floats.begin(), a->floats.end(), "Blend") != a->floats.end();
    };
    // Followers already placed in the level are tested here; those a pad would make are tested
    // from its template below.
    for (auto* f : componentsInScene<WorkerAI>(scene))
        if (!hasBlend(f->object()))
            report.error(f->object(), "WorkerAI", "", "has no Animator with the float \"Blend\"");
    auto pads = componentsInScene<ProductionArea_Workers>(scene);
    if (pads.empty()) return;
    // Each template is made once under an inactive holder, so that none of its hooks runs.
    bh::Object& holder = world.createObject("(worker template check)", nullptr, &scene);
    // This has to precede the loop, because each template is made directly under the holder.
    holder.setActive(false);
    for (auto* pad : pads) {
        auto made =
            bh::tryInstantiate(world, pad->ProductPrefeb, &holder, &scene, nullptr, nullptr);
        // A template that cannot be made leaves no object to examine. Using continue rather than
        // return gives the other pads their turn and still reaches the line that destroys the
        // holder.
        if (!made) {
            report.error(pad->object(), "ProductionArea_Workers", "ProductPrefeb",
                         "cannot be made: " + made.error());
            continue;
        }
        bh::Object& w = **made;
        if (!w.getComponent<WorkerAI>())
            report.error(pad->object(), "ProductionArea_Workers", "ProductPrefeb",
                         "makes no WorkerAI, so a hired worker would not follow");
        if (!hasBlend(w))
            report.error(pad->object(), "ProductionArea_Workers", "ProductPrefeb",
                         "has no Animator with the float \"Blend\"");
    }
    world.destroy(holder);
}

// Searches a path from each helper's placed position to every point of its kind. Points that are
// not set are skipped, since this rule is only about reach.
BH_LEVEL_CHECK(helpersReachTheirPoints) {
    auto helpers = componentsInScene<Staff_Base>(scene);
    if (helpers.empty()) return;
    bh::NavMesh& mesh = world.system<bh::NavMesh>();
    // Without a mesh every search would fail, so one error on the first helper replaces one per
    // point.
    if (!mesh.build()) {
        report.error(helpers.front()->object(), std::string(helpers.front()->typeName()), "",
                     "the level has no navigation mesh to walk on");
        return;
    }
    // One buffer serves all searches; its content is valid only until the next call of `reaches`.
    std::vector<bh::Vec3> corners;
    auto reaches = [&](bh::Vec3 from, bh::Vec3 to) {
        // A complete path is not enough: its last corner must also lie within kStaffArrive of the
        // point, measured flat, so height is ignored. Ending 0.3 m off in x and 0.1 m in z is
        // about 0.32 m and passes; 0.3 m in both is about 0.42 m and fails.
        return mesh.findPath(from, to, corners) == bh::NavPathStatus::Complete &&
               !corners.empty() &&
               std::hypot(corners.back().x - to.x, corners.back().z - to.z) <= kStaffArrive;
    };
    struct Point {
        const bh::Object* owner;
        const char* type;
        const char* field;
        const bh::Object* at;
    };
    // The split follows the errands: a cooker has one standing point for waiters and another for
    // box workers. Cookers are added whatever their AreaStatus, so the points of locked ones must
    // be reachable too.
    std::vector<Point> forWaiters, forWorkers;
    for (auto* c : componentsInScene<UnlockedParameters_Cooker>(scene)) {
        forWaiters.push_back({&c->object(), "UnlockedParameters_Cooker", "WaiterStaning_position",
                              c->WaiterStaning_position.get()});
        forWorkers.push_back({&c->object(), "UnlockedParameters_Cooker",
                              "WaiterStaning_Pos_For_Boxes", c->WaiterStaning_Pos_For_Boxes.get()});
    }
    for (auto* t : componentsInScene<Table_Base>(scene))
        forWaiters.push_back({&t->object(), "Table_Base", "WaiterStatndig_Position",
                              t->WaiterStatndig_Position.get()});
    for (auto* g : componentsInScene<GarbageSystem>(scene))
        forWaiters.push_back({&g->object(), "GarbageSystem", "StandingPosFor_Waiter",
                              g->StandingPosFor_Waiter.get()});
    for (auto* p : componentsInScene<ProductionArea_Boxes>(scene))
        forWorkers.push_back({&p->object(), "ProductionArea_Boxes", "WaiterPickUp_Position",
                              p->WaiterPickUp_Position.get()});
    for (auto* s : helpers) {
        const bool waiter = dynamic_cast<WaiterAI_TableServing*>(s) != nullptr;
        const bh::Vec3 from = s->object().position();
        for (const Point& p : waiter ? forWaiters : forWorkers)
            if (p.at && !reaches(from, p.at->position()))
                report.error(*p.owner, p.type, p.field,
                             "cannot be reached on the navigation mesh from " +
                                 objectPathInScene(s->object()));
    }
}
