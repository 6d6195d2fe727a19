/*
 * Audits a level by counting the same goods in two independent ways and reporting when the sums
 * differ. check() runs the balance and the saved files first, then, only while a level is in play,
 * the boxes, the pooled items, the customers and the helpers, and stops at the first report. The
 * in-play checks take a fresh snapshot through gather(), so no object pointers are followed from
 * one call to the next. What is remembered between calls is the starting stock and the time at
 * which customers were first seen walking out, and check() resets both when the level is out of
 * play.
 */
#include "app/bot/GameInvariants.h"

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/construction/HouseConstructionManager.h"
#include "game/core/Item.h"
#include "game/core/PoolingManager.h"
#include "game/core/ProductPooling_base.h"
#include "game/core/ReferenceManager.h"
#include "game/dining/Customer.h"
#include "game/dining/CustomerManager.h"
#include "game/dining/Order_Management_System.h"
#include "game/dining/Order_UI_Manager.h"
#include "game/dining/ProductDeliver_AtTable.h"
#include "game/dining/Table_Base.h"
#include "game/economy/GameplayCurrency.h"
#include "game/economy/GarbageSystem.h"
#include "game/level/FileHandler.h"
#include "game/level/LevelComplete_System.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/level/LevelManager.h"
#include "game/level/Level_Base.h"
#include "game/logistics/ProductReciever_Truck.h"
#include "game/player/ProductReciever_Base.h"
#include "game/production/DropArea_Boxes.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/production/ProductionArea_Bricks.h"
#include "game/staff/ItemReciver_Waiter_AI.h"
#include "game/staff/Staff_Base.h"
#include "game/staff/WaiterAI_TableServing.h"
#include "game/ui/UI_Handler.h"

namespace app {

namespace {

// Takes at most one T from an object. With activeOnly, an object under an inactive parent is left
// out as well, since activity is judged through the hierarchy.
template <class T>
std::vector<T*> all(bh::World& world, bool activeOnly) {
    std::vector<T*> out;
    world.forEachObject([&](bh::Object& o) {
        if (auto* t = o.getComponent<T>(); t && (!activeOnly || o.activeInHierarchy()))
            out.push_back(t);
        return true;
    });
    return out;
}

// A snapshot for one check. It holds plain pointers that it doesn't own, so it must not be kept
// past the call that gathered it.
struct Level {
    std::vector<Table_Base*> tables;
    std::vector<DropArea_Boxes*> drops;
    std::vector<Staff_Base*> helpers;
    std::vector<ProductReciever_Base*> carriers;   // the player's stack first
    std::vector<HouseConstructionManager*> sites;  // a construction site's, taking bricks
    ProductionArea_Boxes* pile = nullptr;
    ProductReciever_Truck* truck = nullptr;
    GarbageSystem* bin = nullptr;
};

// Tables and helpers must be active to be listed, while drop areas and construction sites are
// taken hidden or not, so a user of drops that cares must test activity itself. The pile, truck
// and bin stay null when the level has none, and callers check for that.
Level gather(bh::World& world) {
    Level l;
    l.tables = all<Table_Base>(world, true);
    l.drops = all<DropArea_Boxes>(world, false);
    l.helpers = all<Staff_Base>(world, true);
    l.sites = all<HouseConstructionManager>(world, false);
    l.truck = world.findFirstObjectOfType<ProductReciever_Truck>();
    if (Level_Base* root = Level_Base::Instance()) l.pile = root->productionArea_Boxes.get();
    if (ReferenceManager* refs = ReferenceManager::Instance()) {
        l.bin = refs->garbageSystem.get();
        if (ProductReciever_Base* p = refs->item_Reciever.get()) l.carriers.push_back(p);
    }
    // A helper without a stack stays in helpers but adds no carrier, so carriers can be shorter
    // than helpers plus the player.
    for (Staff_Base* s : l.helpers)
        if (s->stack()) l.carriers.push_back(s->stack());
    return l;
}

// Splits everything carried into two groups: true counts the raw boxes, false whatever is not a
// box. The two calls together cover each live item once, and dead references fall in neither
// group.
int carriedKind(const Level& l, bool boxes) {
    int n = 0;
    for (ProductReciever_Base* c : l.carriers)
        for (auto& r : c->AllProductsAvalible)
            if (r && (r->rawMaterial == RawMaterial::Box) == boxes) ++n;
    return n;
}

std::string path(bh::World& w, const bh::Component& c) {
    return w.pathOf(c.object());
}

}  // namespace

std::string GameInvariants::check() {
    // These two need no running level, so they come before the test for play and hold in menus and
    // between levels too.
    if (std::string v = cash(); !v.empty()) return v;
    if (std::string v = files(); !v.empty()) return v;
    Level_Base* root = Level_Base::Instance();
    LevelComplete_System* end = root ? root->levelComplete_System.get() : nullptr;
    if (!root || !ReferenceManager::IsGameStart || (end && end->completed())) {
        // Walk-out times are keyed by a customer's address and measured in world time. Kept across
        // levels, an old entry could be charged to a new customer at the same address. The flag
        // makes boxes() measure the starting stock again at its next look.
        leftAt_.clear();
        rebase_ = true;
        return "";
    }
    if (std::string v = boxes(); !v.empty()) return v;
    if (std::string v = pools(); !v.empty()) return v;
    if (std::string v = customers(kStillLimit); !v.empty()) return v;
    return helpers(kStillLimit);
}

// Without a wallet there is nothing to compare and the check passes. A stored value is compared
// only once its key exists, so a player who has not saved any cash yet is not reported.
std::string GameInvariants::cash() const {
    UI_Handler* ui = UI_Handler::Instance();
    GameplayCurrency* w = ui ? ui->_GameplayCurrency.get() : nullptr;
    if (!w) return "";
    if (w->CashAmount < 0) return "negative cash: the balance is " + std::to_string(w->CashAmount);
    if (bh::PlayerPrefs::HasKey(GameplayCurrency::Cash_pref)) {
        const int stored = bh::PlayerPrefs::GetInt(GameplayCurrency::Cash_pref, 0);
        if (stored != w->CashAmount)
            return "stored cash: \"Cash_pref\" holds " + std::to_string(stored) +
                   ", the balance is " + std::to_string(w->CashAmount);
    }
    return "";
}

// Compares a running total with a census: boxes the truck has brought, plus the stock the level
// began with, must equal the boxes and products found now. The stages are summed together because
// a box turned into a product only moves from one term to another.
std::string GameInvariants::boxes() const {
    Level l = gather(world_);
    if (!l.truck || !l.pile) return "";
    long long onTables = 0, arriving = 0, delivered = 0;
    for (Table_Base* t : l.tables)
        if (ProductDeliver_AtTable* z = t->productDeliver_AtTable.get()) {
            // The delivered count runs on after a product is eaten, so it already covers what lies
            // on the table, and only products still flying there are added to it. customers()
            // checks how that count divides up.
            delivered += z->deliveredCount();
            arriving += z->arrivingCount();
            onTables += static_cast<long long>(z->ProductsInTable.size());
        }
    long long rows = 0, rowsArriving = 0, lines = 0, trays = 0;
    for (DropArea_Boxes* d : l.drops) {
        rows += d->CurrentActive_Products;
        rowsArriving += d->arrivingCount();
        lines += d->boxesInLine();
        if (ProductionArea_Bricks* t = d->productionArea_Bricks.get())
            trays += t->CurrentActive_Products;
    }
    // Bricks flying onto the house or placed in it.
    long long built = 0;
    for (HouseConstructionManager* h : l.sites) built += h->inFlight() + h->placedCount();
    const ProductionArea_Boxes& p = *l.pile;
    // Items that have landed in the bin stay in this sum for good, because the truck's total still
    // includes them.
    const long long thrown = l.bin ? l.bin->inTheAir() + l.bin->thrownCount() : 0;
    const long long whereabouts = p.CurrentActive_Products + p.arrivingCount() +
                                  carriedKind(l, true) + rows + rowsArriving + lines + trays +
                                  carriedKind(l, false) + delivered + arriving + thrown + built;
    if (rebase_) {
        // If the first look finds 20 items when the truck has brought 12, the level began with 8.
        // Once the truck has brought 15, the census must find 23. This look can't fail, as it sets
        // the baseline it is compared with. Without check() asking for it, the baseline stays as
        // it was, which is zero at first.
        restored_ = whereabouts - l.truck->boxesDelivered();
        rebase_ = false;
    }
    if (l.truck->boxesDelivered() + restored_ == whereabouts) return "";
    std::ostringstream o;
    o << "boxes conserved: the truck brought " << l.truck->boxesDelivered() << ", the level "
      << "restored " << restored_ << ", found " << whereabouts << " (pile "
      << p.CurrentActive_Products << "+" << p.arrivingCount() << ", carried boxes "
      << carriedKind(l, true) << ", rows " << rows << "+" << rowsArriving << ", lines " << lines
      << ", trays " << trays << ", carried products " << carriedKind(l, false) << ", delivered "
      << delivered << "+" << arriving << ", thrown " << thrown << ", house " << built << ")";
    return o.str();
}

// Compares the items the pools have handed out with the places that can hold one. Carried items
// are checked by identity, the other places by number only, so a mismatch there shows up in the
// totals and not as a named object.
std::string GameInvariants::pools() const {
    Level l = gather(world_);
    PoolingManager* pools = PoolingManager::Instance();
    if (!pools || !l.pile) return "";
    std::set<const bh::Object*> owned;
    for (ProductReciever_Base* c : l.carriers)
        for (auto& r : c->AllProductsAvalible) {
            if (!r) return "items owned once: a dead item in " + path(world_, *c);
            // The set keeps one entry per object, so a failed insert means the item already sits
            // in this stack or in another one.
            if (!owned.insert(&r->object()).second)
                return "items owned once: " + world_.pathOf(r->object()) + " carried twice";
        }
    long long onTables = 0, arriving = 0, rowsArriving = 0, lines = 0;
    for (Table_Base* t : l.tables)
        if (ProductDeliver_AtTable* z = t->productDeliver_AtTable.get()) {
            arriving += z->arrivingCount();
            onTables += static_cast<long long>(z->ProductsInTable.size());
        }
    for (DropArea_Boxes* d : l.drops) {
        rowsArriving += d->arrivingCount();
        lines += d->boxesInLine();
    }
    // An item being eaten has left the table's list but is not yet free, so a customer who is
    // eating accounts for one.
    int held = 0;
    if (CustomerManager* cm = CustomerManager::Instance())
        for (const bh::Ref<Customer>& c : cm->made())
            if (c && c->IsEating) ++held;
    long long inUse = 0;
    for (const PoolingData& data : pools->poolingDatas) {
        ProductPooling_base* pool = data.productPooling_Base.get();
        if (!pool) continue;
        for (auto& r : pool->Free_Pool) {
            if (!r) continue;
            // An item in the free list must be hidden and must not be in anyone's stack. Either
            // breach is reported by name before the totals are compared.
            if (r->activeSelf()) return "free items hidden: " + world_.pathOf(*r) + " is shown";
            if (owned.count(r.get()))
                return "items owned once: " + world_.pathOf(*r) + " free and carried";
        }
        // A pool that has created 40 items and has 25 free contributes 15 in use.
        inUse += pool->createdCount() - static_cast<long long>(pool->Free_Pool.size());
    }
    // Only items still flying to the bin count here, unlike in boxes(), which also adds those
    // already thrown.
    const long long thrown = l.bin ? l.bin->inTheAir() : 0;
    long long building = 0;  // bricks flying onto a house
    for (HouseConstructionManager* h : l.sites) building += h->inFlight();
    // A flight to a row weighs two items, so 3 arrivals account for 6. Stock settled on the pile,
    // in the rows and on the trays is left out of this sum, although boxes() counts it.
    const long long accounted = static_cast<long long>(owned.size()) + l.pile->arrivingCount() +
                                2 * rowsArriving + lines + onTables + arriving + held + thrown +
                                building;
    if (inUse != accounted) {
        std::ostringstream o;
        o << "items owned once: " << inUse << " pooled items in use, " << accounted
          << " owned (carried " << owned.size() << ", to the pile " << l.pile->arrivingCount()
          << ", to rows " << rowsArriving << ", lines " << lines << ", on tables " << onTables
          << "+" << arriving << ", eaten now " << held << ", to the bin " << thrown
          << ", to the house " << building << ")";
        return o.str();
    }
    // Coin stacks: each one out lies at exactly one table.
    std::set<const bh::Object*> stacks;
    for (Table_Base* t : l.tables)
        if (bh::Object* s = t->coinStack())
            if (!stacks.insert(s).second)
                return "coin stacks owned once: " + world_.pathOf(*s) + " at two tables";
    return "";
}

// Not const, because it keeps the walk-out times in leftAt_ from one call to the next. A
// customer's time therefore starts at the first check that sees the walk-out, not at the moment
// the table was left.
std::string GameInvariants::customers(double stillLimit) {
    CustomerManager* cm = CustomerManager::Instance();
    if (!cm) return "";
    const double now = world_.time().time;
    Level l = gather(world_);
    long long delivered = 0, onTables = 0;
    for (Table_Base* t : l.tables)
        if (ProductDeliver_AtTable* z = t->productDeliver_AtTable.get()) {
            delivered += z->deliveredCount();
            onTables += static_cast<long long>(z->ProductsInTable.size());
            // The table keeps its own counter beside the list of products. The two must agree
            // before the list is used in the food sum below.
            if (z->currentlyProducts_InTable != static_cast<int>(z->ProductsInTable.size()))
                return "table counts: " + path(world_, *z) + " counts " +
                       std::to_string(z->currentlyProducts_InTable) + " products, holds " +
                       std::to_string(z->ProductsInTable.size());
        }
    // Tables of closed areas count too: their zone's numbers stay at zero.
    long long eaten = 0, held = 0;
    for (const bh::Ref<Customer>& r : cm->made()) {
        if (!r) continue;
        Customer& c = *r;
        eaten += c.productsEaten();
        if (c.IsEating) {
            ++held;
            if (!c.EatingItem) return "customers: " + path(world_, c) + " eats nothing";
        }
        const bool parked = cm->isParked(c);
        // Parked and shown must be opposites, so equal values are the broken case: both true is a
        // parked customer in view, both false a hidden one that was not parked.
        if (parked == c.object().activeSelf())
            return "customers: " + path(world_, c) +
                   (parked ? " parked but shown" : " hidden but not parked");
        if (!parked && !c.CurrentTable) {
            // emplace leaves an existing entry alone, so the stored time is that of the first
            // sighting. First seen at 100 s with a limit of 60, a customer is reported once the
            // clock passes 160 s.
            auto [it, fresh] = leftAt_.emplace(&c, now);
            if (now - it->second > stillLimit)
                return "customers: " + path(world_, c) + " never left (walking out for " +
                       std::to_string(static_cast<int>(now - it->second)) + " s)";
        } else {
            // Parking or getting a table ends the walk-out, so the next one is timed from its own
            // start.
            leftAt_.erase(&c);
        }
        if (!parked && c.stillSeconds() > stillLimit)
            return "characters move: " + path(world_, c) + " has stood still for " +
                   std::to_string(static_cast<int>(c.stillSeconds())) + " s";
    }
    // Ten products delivered may be 6 eaten, 3 on tables and 1 in a customer's hands. Any other
    // total means a product was lost or counted twice on the way.
    if (delivered != eaten + onTables + held)
        return "customers' food: " + std::to_string(delivered) + " products put on tables, " +
               std::to_string(eaten) + " eaten, " + std::to_string(onTables) + " on tables, " +
               std::to_string(held) + " being eaten";
    return "";
}

// Standing still is no breach by itself. A helper is reported only if it has a stack, has been
// still for longer than the limit and there is work of its own kind to do.
std::string GameInvariants::helpers(double stillLimit) const {
    Level l = gather(world_);
    for (Staff_Base* s : l.helpers) {
        if (s->stillSeconds() <= stillLimit || !s->stack()) continue;
        const int carried = s->stack()->curently_Product_In_Player;
        bool waits = false;
        if (dynamic_cast<WaiterAI_TableServing*>(s)) {
            bool products = false, open = false;
            for (DropArea_Boxes* d : l.drops)
                if (ProductionArea_Bricks* t = d->productionArea_Bricks.get())
                    products |= t->CurrentActive_Products > 0;
            if (Order_Management_System* q = Order_Management_System::Instance())
                for (const bh::Ref<Order_UI_Manager>& o : q->orders) open |= o && o->HasOpenLine();
            // A waiter holding products has work whatever the trays say. An empty-handed one needs
            // both a product on some tray and an order with an open line, since either alone gives
            // it nothing to do.
            waits = carried > 0 || (products && open);
        } else {
            bool room = false;
            // For the other helpers a row counts only if it is active and below its maximum. With
            // no such row even a loaded worker may rest, and with one, a box in hand or on the
            // pile is work waiting.
            for (DropArea_Boxes* d : l.drops)
                room |= d->object().activeInHierarchy() && !d->IsActiveProductsAtMax();
            waits = room && (carried > 0 || (l.pile && l.pile->CurrentActive_Products > 0));
        }
        if (waits)
            return "helpers move: " + path(world_, *s) + " stands " + s->stateName() + " for " +
                   std::to_string(static_cast<int>(s->stillSeconds())) + " s while work waits";
    }
    return "";
}

std::string GameInvariants::files() const {
    LevelDataHolder_ForDatabase* holder = LevelDataHolder_ForDatabase::Instance();
    if (!holder) return "";
    using Kind = LevelDataHolder_ForDatabase::Kind;
    for (int k = 0; k < LevelDataHolder_ForDatabase::kKinds; ++k) {
        const std::string name = FileHandler::fileName(holder->baseName(static_cast<Kind>(k)),
                                                       ostra::LevelManager::currentlevel_ID);
        std::string text;
        const FileHandler::ReadStatus status = FileHandler::ReadFile(name, text);
        // A file that does not exist passes. One that exists must be readable and parse as JSON to
        // the end, which is what exposes a write that was cut short.
        if (status == FileHandler::ReadStatus::Missing) continue;
        if (status != FileHandler::ReadStatus::Ok || !nlohmann::json::accept(text))
            return "progress files whole: " + name + " is torn or unreadable";
    }
    return "";
}

}  // namespace app
