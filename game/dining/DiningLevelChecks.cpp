// Level-data rules of the dining room: tables, their bubbles, the customer pool and its
// templates, and the walks between the street and the seats.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/data/Instantiate.h"
#include "engine/nav/HumanoidMover.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Customer_LookAtPlayer.h"
#include "game/core/LevelCheck.h"
#include "game/core/ReferenceManager.h"
#include "game/dining/AICharacterControl.h"
#include "game/dining/Customer.h"
#include "game/dining/CustomerManager.h"
#include "game/dining/Order_UI_Manager.h"
#include "game/dining/ProductDeliver_AtTable.h"
#include "game/dining/Table_Base.h"
#include "game/level/Level_Base.h"
#include "game/production/ProductionArea_Bricks.h"
#include "game/progression/UnlockedParameters_Cooker.h"

namespace {

// A group takes at most one customer fewer than the seats, so four seats match a group of 3.
constexpr int kMostSeats = 4;  // a group of 3 is the largest with a coin stack size

/// The product kinds the level's cookers sell: those of its cooker unlock entries, or of its
/// cooker trays when it lists none.
std::set<RawMaterial> kindsOnSale(bh::Scene& scene) {
    // A set, so two cookers selling the same kind count once; the slot check relies on that
    // because lines of one kind merge.
    std::set<RawMaterial> kinds;
    for (Level_Base* level : componentsInScene<Level_Base>(scene))
        for (const bh::Ref<UnlockedParameters_Cooker>& c : level->UnlockedParameters) {
            if (!c) continue;
            // The entry's production area decides the kind when it is set; Production_Item counts
            // only for an entry without an area.
            RawMaterial k = c->ProductArea ? c->ProductArea->rawMaterial : c->Production_Item;
            if (k != RawMaterial::None) kinds.insert(k);
        }
    // The trays are read also when entries exist but yield no kind, for example when they are all
    // null or set to None.
    if (kinds.empty())
        for (ProductionArea_Bricks* tray : componentsInScene<ProductionArea_Bricks>(scene))
            if (tray->rawMaterial != RawMaterial::None) kinds.insert(tray->rawMaterial);
    return kinds;
}

// Distance on the ground plane. Height is left out, so a marker above the floor still counts as
// reached: (0, 0, 0) to (3, 5, 4) gives 5.
float flatDistance(bh::Vec3 a, bh::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

// Reports all the faults of a table in one run instead of stopping at the first. The one early
// continue, for a missing bubble, comes last because just the sharing test depends on it.
BH_LEVEL_CHECK(tablesHaveSeatsServingPointsAndTheirParts) {
    // Remembers which table was first seen with a bubble. A bubble holds one order and one
    // published flag, so two tables on it would mix their groups.
    std::map<const Order_UI_Manager*, const Table_Base*> bubbleOwner;
    for (Table_Base* t : componentsInScene<Table_Base>(scene)) {
        const int seats = static_cast<int>(t->customerPos_ArondTable.size());
        if (seats < 1 || seats > kMostSeats)
            report.error(t->object(), "Table_Base", "customerPos_ArondTable",
                         "has " + std::to_string(seats) + " seats; a table has 1 to " +
                             std::to_string(kMostSeats));
        for (int i = 0; i < seats; ++i)
            if (!t->customerPos_ArondTable[static_cast<size_t>(i)])
                report.error(t->object(), "Table_Base", "customerPos_ArondTable",
                             "seat " + std::to_string(i) + " names no object");
        // Seats and serving points must match in number: four seats with three points is an error
        // even when all three points are set.
        if (static_cast<int>(t->ServingPositons_AtTable.size()) != seats)
            report.error(t->object(), "Table_Base", "ServingPositons_AtTable",
                         "has " + std::to_string(t->ServingPositons_AtTable.size()) +
                             " serving points for " + std::to_string(seats) + " seats");
        for (size_t i = 0; i < t->ServingPositons_AtTable.size(); ++i)
            if (!t->ServingPositons_AtTable[i])
                report.error(t->object(), "Table_Base", "ServingPositons_AtTable",
                             "serving point " + std::to_string(i) + " names no object");
        if (!t->WaiterStatndig_Position)
            report.error(t->object(), "Table_Base", "WaiterStatndig_Position", "names no object");

        // The table, its serving zone and the zone's trigger live on one object.
        ProductDeliver_AtTable* zone = t->getComponent<ProductDeliver_AtTable>();
        // The holder can be tested only when the zone exists, so a table without a zone gets one
        // error here, not two. Deliveries fall back to the table's own object when the holder is
        // missing, but the level data is still expected to name one.
        if (!zone)
            report.error(t->object(), "Table_Base", "productDeliver_AtTable",
                         "the table's object has no ProductDeliver_AtTable");
        else if (!zone->ProductHolder_Parent)
            report.error(t->object(), "ProductDeliver_AtTable", "ProductHolder_Parent",
                         "names no object");
        // One trigger among the object's colliders is enough; a solid collider may sit beside it.
        // The cast lets a collider of any shape count.
        bool trigger = std::any_of(t->object().components().begin(), t->object().components().end(),
                                   [](auto& c) {
                                       auto* col = dynamic_cast<bh::Collider*>(c.get());
                                       return col && col->isTrigger;
                                   });
        if (!trigger)
            report.error(t->object(), "ProductDeliver_AtTable", "trigger",
                         "the table's object has no trigger collider for its serving zone");

        Order_UI_Manager* bubble = t->order_UI_Manager.get();
        if (!bubble) {
            report.error(t->object(), "Table_Base", "order_UI_Manager", "names no bubble");
            continue;
        }
        // emplace leaves an existing entry alone, so the message names the first owner. Three
        // tables on one bubble give two errors, both pointing at the first table.
        auto [it, fresh] = bubbleOwner.emplace(bubble, t);
        if (!fresh)
            report.error(t->object(), "Table_Base", "order_UI_Manager",
                         "shares its bubble with " + objectPathInScene(it->second->object()));
    }
}

// Compares the slots of each bubble with the most lines its table can show at once, then looks at
// the parts of each slot. The kinds are counted once, since they are the same for the whole level.
BH_LEVEL_CHECK(bubblesHaveASlotForEveryLine) {
    const int kinds = static_cast<int>(kindsOnSale(scene).size());
    for (Table_Base* t : componentsInScene<Table_Base>(scene)) {
        Order_UI_Manager* bubble = t->order_UI_Manager.get();
        // A table without a bubble is already reported by the table check.
        if (!bubble) continue;
        // A group orders one line per customer (at most seats - 1, one at a one-seat table),
        // and the lines of the group before may still show, finished; kinds merge.
        const int seats = static_cast<int>(t->customerPos_ArondTable.size());
        // With 4 seats and 5 kinds, two groups of 3 could give 6 lines, but merging caps them at
        // 5. With 2 seats and 5 kinds the need is 2. The outer max keeps the need at 1 when
        // nothing is on sale.
        const int need = std::max(1, std::min(kinds, 2 * std::max(1, seats - 1)));
        const int have = static_cast<int>(bubble->order_UI_Infos.size());
        if (have < need)
            report.error(bubble->object(), "Order_UI_Manager", "order_UI_Infos",
                         "has " + std::to_string(have) + " slots; a table of " +
                             std::to_string(seats) + " seats selling " + std::to_string(kinds) +
                             " kinds needs " + std::to_string(need));
        // Slots beyond the needed number are checked too: a bubble that is long enough can still
        // hold an empty entry.
        for (int i = 0; i < have; ++i) {
            Order_UI_Info* s = bubble->order_UI_Infos[static_cast<size_t>(i)].get();
            if (!s) {
                report.error(bubble->object(), "Order_UI_Manager", "order_UI_Infos",
                             "slot " + std::to_string(i) + " names no Order_UI_Info");
                continue;
            }
            if (!s->ProductImage)
                report.error(s->object(), "Order_UI_Info", "ProductImage", "names no image");
            if (!s->ProductQuantity)
                report.error(s->object(), "Order_UI_Info", "ProductQuantity", "names no text");
        }
    }
}

// Makes a real copy of each customer template and inspects its components, because a part may be
// missing in ways the list of templates does not show. Missing parts are collected first and then
// reported one by one with the template's index.
BH_LEVEL_CHECK(customerTemplatesAreComplete) {
    float flight = 0;
    // The delivery code uses movementSpeed as a duration in seconds. The longest one in the scene
    // is taken, so the eating time is held against the slowest flight.
    for (ReferenceManager* r : componentsInScene<ReferenceManager>(scene))
        flight = std::max(flight, r->movementSpeed);
    for (CustomerManager* m : componentsInScene<CustomerManager>(scene)) {
        // The two arrays run in parallel: the name at an index is the field reported for the
        // reference at that index, so a new place must be added to both in the same position.
        const char* places[] = {"Instantiate_pos", "Final_pos", "PoolParent"};
        const bh::Ref<bh::Object>* refs[] = {&m->Instantiate_pos, &m->Final_pos, &m->PoolParent};
        for (int i = 0; i < 3; ++i)
            if (!*refs[i]) report.error(m->object(), "CustomerManager", places[i], "is not set");
        if (m->customers.empty())
            report.error(m->object(), "CustomerManager", "customers", "lists no template");
        // Each template is made once under an inactive holder, so that none of its hooks runs.
        bh::Object& holder = world.createObject("(customer template check)", nullptr, &scene);
        // This has to come before the first copy is made, since the copies depend on the inactive
        // parent to keep their hooks from running.
        holder.setActive(false);
        for (size_t i = 0; i < m->customers.size(); ++i) {
            const bh::Prefab& p = m->customers[i];
            std::string which = "template " + std::to_string(i) +
                                (p.templateName.empty() ? "" : " (" + p.templateName + ")");
            // A template that cannot be made is reported with the reason given, and the loop goes
            // on so that the remaining templates are still checked.
            auto made = bh::tryInstantiate(world, p, &holder, &scene, nullptr, nullptr);
            if (!made) {
                report.error(m->object(), "CustomerManager", "customers",
                             which + " cannot be made: " + made.error());
                continue;
            }
            bh::Object& c = **made;
            std::vector<std::string> missing;
            Customer* customer = c.getComponent<Customer>();
            if (!customer) missing.push_back("Customer");
            if (!c.getComponent<AICharacterControl>()) missing.push_back("AICharacterControl");
            // The agent, the look-at component and the animator may sit on a child of the
            // template; the other parts must be on its root object.
            if (!c.getComponentInChildren<bh::NavMeshAgent>(true))
                missing.push_back("NavMeshAgent");
            if (!c.getComponent<bh::HumanoidMover>()) missing.push_back("HumanoidMover");
            if (!c.getComponent<bh::Rigidbody>()) missing.push_back("Rigidbody");
            bh::NavObstacle* obstacle = c.getComponent<bh::NavObstacle>();
            if (!obstacle) missing.push_back("NavObstacle");
            if (!c.getComponentInChildren<Customer_LookAtPlayer>(true))
                missing.push_back("Customer_LookAtPlayer");
            bh::Animator* animator = c.getComponentInChildren<bh::Animator>(true);
            // The null test comes first because the state list can be read only on an existing
            // animator. The state name must match exactly, including case.
            if (!animator || std::find(animator->states.begin(), animator->states.end(), "happy") ==
                                 animator->states.end())
                missing.push_back("an Animator with the state \"happy\"");
            for (const std::string& what : missing)
                report.error(m->object(), "CustomerManager", "customers",
                             which + " has no " + what);
            // A carving obstacle takes its area out of the mesh, and here that is the area the
            // customer himself walks on.
            if (obstacle && obstacle->carving)
                report.error(m->object(), "CustomerManager", "customers",
                             which + ": its NavObstacle carves, which would cut its own path");
            // Equal times fail as well: an EatingTime of 0.25 with a flight of 0.25 is an error.
            // Writing the test as a negated comparison also catches a NaN, which a plain "less or
            // equal" would let through.
            if (customer && !(customer->EatingTime > flight))
                report.error(m->object(), "CustomerManager", "customers",
                             which + ": EatingTime " + std::to_string(customer->EatingTime) +
                                 " s is not above the item flight of " + std::to_string(flight) +
                                 " s (ReferenceManager.movementSpeed)");
        }
        // The copies are children of the holder, so this one call removes them all, including
        // those of templates with errors.
        world.destroy(holder);
    }
}

// Tests the walks of a visit on the built mesh: entrance to exit, entrance to each waiter spot,
// entrance to each seat and seat to exit. With several managers the tables are tested against each
// one's entrance and exit.
BH_LEVEL_CHECK(entranceSeatsAndExitAreConnected) {
    std::vector<CustomerManager*> managers = componentsInScene<CustomerManager>(scene);
    std::vector<Table_Base*> tables = componentsInScene<Table_Base>(scene);
    // A level with neither tables nor managers passes. With tables but no manager, one error on
    // the first table speaks for the whole level.
    if (managers.empty()) {
        if (!tables.empty())
            report.error(tables.front()->object(), "Table_Base", "customerPos_ArondTable",
                         "the level has tables but no CustomerManager to call customers");
        return;
    }
    bh::NavMesh& mesh = world.system<bh::NavMesh>();
    // Without a mesh each walk would fail, so a single error replaces one per seat.
    if (!mesh.build()) {
        report.error(managers.front()->object(), "CustomerManager", "Instantiate_pos",
                     "the level has no navigation mesh to walk on");
        return;
    }
    // A customer arrives within his agent's stopping distance; the templates use 0.2 m.
    constexpr float kArrive = 0.3f;
    // One buffer serves all the path queries. Its content belongs to the latest query, so it must
    // be read before the next one.
    std::vector<bh::Vec3> corners;
    // A complete path is not enough by itself: its last corner must also lie near the target. A
    // path ending 0.25 m beside a seat passes, one ending 0.4 m away fails.
    auto reaches = [&](bh::Vec3 from, bh::Vec3 to) {
        return mesh.findPath(from, to, corners) == bh::NavPathStatus::Complete &&
               !corners.empty() && flatDistance(corners.back(), to) <= kArrive;
    };
    for (CustomerManager* m : managers) {
        bh::Object* in = m->Instantiate_pos.get();
        bh::Object* out = m->Final_pos.get();
        // An unset entrance or exit is already reported by the template check, and no walk can be
        // tested without both.
        if (!in || !out) continue;
        if (!reaches(in->position(), out->position()))
            report.error(m->object(), "CustomerManager", "Final_pos",
                         "cannot be reached on the navigation mesh from the entrance");
        for (Table_Base* t : tables) {
            // The waiter spot is tested from the customers' entrance, which shows that it lies on
            // the same connected part of the mesh as the seats.
            if (bh::Object* w = t->WaiterStatndig_Position.get())
                if (!reaches(in->position(), w->position()))
                    report.error(t->object(), "Table_Base", "WaiterStatndig_Position",
                                 "cannot be reached on the navigation mesh");
            for (size_t i = 0; i < t->customerPos_ArondTable.size(); ++i) {
                bh::Object* seat = t->customerPos_ArondTable[i].get();
                // Empty seat entries are reported by the table check; skipping them here keeps the
                // index in the messages equal to the index in the list.
                if (!seat) continue;
                // The way out is tried only when the way in works, so a cut-off seat gives one
                // error per manager, not two.
                if (!reaches(in->position(), seat->position()))
                    report.error(t->object(), "Table_Base", "customerPos_ArondTable",
                                 "seat " + std::to_string(i) +
                                     " cannot be reached on the navigation mesh from the entrance");
                else if (!reaches(seat->position(), out->position()))
                    report.error(t->object(), "Table_Base", "customerPos_ArondTable",
                                 "the exit cannot be reached on the navigation mesh from seat " +
                                     std::to_string(i));
            }
        }
    }
}
