/*
 * Plays the game as a person would, by walking to places and pressing buttons, and keeps a record
 * of each level. Every update presses the buttons that are open, makes sure a level has been
 * scanned, books what changed in the record, and then moves the current errand on. An errand comes
 * from the stations, which all put scored offers into one list from which the best is taken. It
 * passes through two stages, walking and standing there, told apart by busy_ and there_, with
 * since_ timing the stage. Steering gets its goal and the boxes to keep out of from here, and
 * these have to be set for the current errand before a goal is worked out.
 */
#include "app/bot/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/bot/BotDining.h"
#include "app/bot/BotKitchen.h"
#include "app/bot/BotPurse.h"
#include "app/bot/BotSite.h"
#include "app/bot/BotTutorial.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIButton.h"
#include "game/construction/BuildingManager.h"
#include "game/construction/BuildingSinglePiece.h"
#include "game/construction/Building_Info.h"
#include "game/construction/Ornaments_Info.h"
#include "game/core/Item.h"
#include "game/core/ReferenceManager.h"
#include "game/dining/Order_Management_System.h"
#include "game/dining/Table_Base.h"
#include "game/economy/CoinStackTrigger.h"
#include "game/economy/GameplayCurrency.h"
#include "game/economy/GarbageSystem.h"
#include "game/level/LevelComplete_System.h"
#include "game/level/Level_Base.h"
#include "game/player/ProductReciever_Base.h"
#include "game/production/DropArea_Boxes.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/production/ProductionArea_Bricks.h"
#include "game/progression/NewUnlockSystem.h"
#include "game/progression/PayPad_Base.h"
#include "game/progression/UnlockedParameters_Base.h"
#include "game/progression/UpgradeLadder_Base.h"
#include "game/progression/Upgrade_Order.h"
#include "game/progression/Upgrade_System_Base.h"
#include "game/ui/UI_Handler.h"
#include "game/ui/UI_NewItemPopUp.h"
#include "game/ui/UI_Panel_GamePlay.h"

namespace app {

namespace {

/// Presses the button on `o` when a player could: shown and interactable.
bool pressShown(bh::Object* o) {
    // Only visibility is tested here; the button's press decides the rest, and a press it refuses
    // also gives false.
    if (!o || !o->activeInHierarchy()) return false;
    auto* b = o->getComponent<bh::UIButton>();
    return b && b->press();
}

}  // namespace

Bot::Bot(bh::World& world, uint64_t seed) : world_(world), random_(seed ^ 0xb07b07b07ull) {
    // Highest scores first in their offers; the order here only breaks ties.
    stations_.push_back(std::make_unique<BotTutorial>());
    stations_.push_back(std::make_unique<BotDining>());
    stations_.push_back(std::make_unique<BotPurse>());
    stations_.push_back(std::make_unique<BotKitchen>());
    stations_.push_back(std::make_unique<BotSite>());
}

// A station added later loses ties to those before it, since the first of several equal offers is
// taken.
void Bot::addStation(std::unique_ptr<BotStation> station) {
    stations_.push_back(std::move(station));
}

bh::Vec3 Bot::position() const {
    return level_.player() ? level_.player()->position() : bh::Vec3{};
}

// One line on what the bot has to work with, for finding out why it stands idle. Parts whose
// object is missing are left out, apart from the bin, whose absence is stated.
std::string Bot::why() const {
    if (!level_.current()) return "no level";
    std::string s;
    if (ProductionArea_Boxes* p = level_.pile())
        s += "pile " + std::to_string(p->CurrentActive_Products) +
             (p->object().activeInHierarchy() ? "" : " (hidden)");
    if (ProductReciever_Base* st = level_.stack())
        s += ", carried " + std::to_string(st->curently_Product_In_Player) + "/" +
             std::to_string(st->CurrentRecievingCapacity);
    if (Order_Management_System* q = Order_Management_System::Instance())
        s += ", queued " + std::to_string(q->orders.size());
    int coins = 0;
    // The condition covers the whole test: a table adds 1 only when its reference is set and it
    // has a coin stack.
    for (const bh::Ref<Table_Base>& t : level_.tables()) coins += t && t->coinStack() ? 1 : 0;
    s += ", coin stacks " + std::to_string(coins);
    s += level_.bin() ? (level_.bin()->object().activeInHierarchy() ? ", bin" : ", bin hidden")
                      : ", no bin";
    if (ProductReciever_Base* st = level_.stack()) {
        s += ", holds";
        for (const bh::Ref<Item>& r : st->AllProductsAvalible)
            if (r) s += " " + std::to_string(static_cast<int>(r->rawMaterial));
    }
    return s;
}

int Bot::cash() const {
    GameplayCurrency* w = level_.wallet();
    return w ? w->CashAmount : 0;
}

void Bot::pressButtons() {
    UI_Handler* ui = UI_Handler::Instance();
    if (!ui) return;
    // The start button matters only until the game runs. The start time is taken at the first
    // press that works, and later presses leave it alone.
    if (UI_Panel_GamePlay* play = ui->GamePlay.get(); play && !ReferenceManager::IsGameStart)
        if (pressShown(play->StartButton.get())) {
            startPressed_ = true;
            if (record_.startedAt < 0) record_.startedAt = world_.time().time;
        }
    if (UI_NewItemPopUp* popUp = UI_NewItemPopUp::Instance())
        if (popUp->NoThanksButton && pressShown(&popUp->NoThanksButton->object()))
            doing_ = "leaving the new-item pop-up";
}

// Files the finished level's record and starts a new one. All that is keyed by objects of the old
// level is dropped, so an old pointer cannot be mistaken for a new table or pad.
void Bot::newLevel() {
    if (record_.level > 0) finished_.push_back(record_);
    record_ = BotRecord{};
    record_.level = level_.number();
    record_.scene = level_.sceneName();
    dismissed_.clear();
    padStates_.clear();
    shunned_.clear();
    // Takes the present counts as the baseline, so groups dismissed before this point are not
    // booked as served.
    for (const bh::Ref<Table_Base>& t : level_.tables())
        if (t) dismissed_[t.get()] = t->groupsDismissed();
    // The cash brought into the level must not count as earned in it.
    lastCash_ = cash();
    busy_ = false;
    steering_.stop();
    // So far in the past that the next update which reaches the map builds it at once.
    mapBuilt_ = -1e9;
}

void Bot::track() {
    const double now = world_.time().time;
    const double since = record_.startedAt < 0 ? 0 : now - record_.startedAt;
    // Only the net change between two updates is seen: 30 gained and 20 paid in between is booked
    // as 10 earned and nothing spent.
    const int c = cash();
    if (c > lastCash_) record_.earned += c - lastCash_;
    if (c < lastCash_) record_.spent += lastCash_ - c;
    lastCash_ = c;
    record_.cash = c;
    if (record_.startedAt >= 0) purchases(since);
    if (BuildingManager* house = level_.house()) {
        // Counted anew each time, since pieces may be shown or hidden between updates.
        record_.housePieces = record_.houseShown = 0;
        auto count = [&](bh::Object* o) {
            ++record_.housePieces;
            if (o && o->activeInHierarchy()) ++record_.houseShown;
        };
        for (const bh::Ref<Building_Info>& part : house->building_Infos)
            if (part)
                for (const bh::Ref<BuildingSinglePiece>& p : part->Objs)
                    count(p ? &p->object() : nullptr);
        for (const bh::Ref<Ornaments_Info>& group : house->ornaments_Infos)
            if (group)
                for (const bh::Ref<bh::Object>& o : group->Objs) count(o.get());
    }
    for (const bh::Ref<Table_Base>& r : level_.tables()) {
        Table_Base* t = r.get();
        if (!t) continue;
        // A table not seen before starts at 0 here, so all its dismissals so far are booked at
        // once.
        int& seen = dismissed_[t];
        if (t->groupsDismissed() > seen) {
            // Counts guests, not groups: with 3 customers at a table and its count gone from 2 to
            // 4, 3 * 2 = 6 are added. At least one is counted per group.
            record_.served += std::max(1, t->DummyCustomerCount) * (t->groupsDismissed() - seen);
            seen = t->groupsDismissed();
        }
        // The first coin: a table's stack collected.
        if (bh::Object* coins = t->coinStack(); coins && record_.firstCoin < 0)
            if (auto* s = coins->getComponent<CoinStackTrigger>(); s && !s->oneTime)
                record_.firstCoin = since;
    }
}

// Finds purchases by comparing each pad's state with the one last seen, so it works whoever paid.
// Pads that are neither kind, or have nothing attached, are skipped.
void Bot::purchases(double since) {
    for (const bh::Ref<PayPad_Base>& r : level_.pads()) {
        PayPad_Base* p = r.get();
        if (!p) continue;
        int state = 0, price = 0;
        std::string what = p->object().name;
        bool unlock = false;
        if (auto* u = dynamic_cast<NewUnlockSystem*>(p)) {
            UnlockedParameters_Base* a = u->unlockedParameters.get();
            if (!a) continue;
            state = a->AreaStatus == Status::Unlocked ? 1 : 0;
            price = p->TotalCost;
            what = a->object().name;
            unlock = true;
        } else if (auto* g = dynamic_cast<Upgrade_System_Base*>(p)) {
            UpgradeLadder_Base* l = g->ladder();
            if (!l) continue;
            state = l->Current_UpgradeLevel;
            // The level has already risen when this is seen, so the price is that of the step
            // before: at level 3 it reads step 2. The name counts from one, so the same purchase
            // is written as 4.
            if (const Upgrade_Order* o = l->stepAt(state - 1)) price = o->UpgradationCost;
            what = l->object().name + " " + std::to_string(state + 1);
        } else {
            continue;
        }
        // The first sight of a pad only stores its state. What was bought before that is not
        // listed as a purchase.
        auto [it, fresh] = padStates_.emplace(p, state);
        if (fresh || it->second == state) continue;
        if (state > it->second)
            (unlock ? record_.unlocks : record_.upgrades).push_back({what, since, price});
        // Also stored when the state fell, so a later rise is noticed again.
        it->second = state;
    }
}

// Picks the point to walk to for a place. It reads the steering's avoid boxes, so avoidPads must
// have run for the same errand first.
bh::Vec3 Bot::goalFor(bh::Object& place) const {
    bh::NavMesh& mesh = world_.system<bh::NavMesh>();
    bh::Collider* c = BotLevel::triggerOf(place);
    // Without a trigger there is no area to search, so the place's position is moved to the
    // nearest walkable point.
    if (!c) {
        bh::Vec3 on = place.position();
        mesh.nearestPoint(place.position(), on, 20.0f);
        return on;
    }
    // A walkable point well inside the trigger and off every other pad, nearest its centre.
    const bh::Aabb b = c->bounds();
    const bh::Vec3 mid{(b.min.x + b.max.x) * 0.5f, b.min.y, (b.min.z + b.max.z) * 0.5f};
    bh::Vec3 best = mid;
    float bestD = 1e9f;
    constexpr int kSteps = 6;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j) {
            // Seven samples each way cover the middle 70 percent: in a trigger 2 m wide they run
            // from 0.3 to 1.7, and the fourth is the centre.
            const float u = 0.15f + 0.7f * static_cast<float>(i) / kSteps;
            const float v = 0.15f + 0.7f * static_cast<float>(j) / kSteps;
            bh::Vec3 q{b.min.x + (b.max.x - b.min.x) * u, b.min.y,
                       b.min.z + (b.max.z - b.min.z) * v};
            bh::Vec3 on;
            // The sample itself has to be walkable. One that the mesh would shift by more than 5
            // cm is dropped, or the goal could slip out of the trigger.
            if (!mesh.nearestPoint(q, on, 0.3f) || std::hypot(on.x - q.x, on.z - q.z) > 0.05f)
                continue;
            bool onPad = false;
            for (const BotSteering::Box& box : steering_.avoid)
                onPad |= box.contains(on, 0.55f);  // the player's radius is 0.4
            if (onPad) continue;
            const float d = std::hypot(on.x - mid.x, on.z - mid.z);
            if (d < bestD) {
                bestD = d;
                best = on;
            }
        }
    // If no sample passed, for instance because pads cover them all, the centre moved onto the
    // mesh has to do.
    if (bestD < 1e9f) return best;
    bh::Vec3 on = mid;
    mesh.nearestPoint(mid, on, 20.0f);
    return on;
}

// Looks at x and z only, so height plays no part. For a trigger from 0 to 2 the player must be
// between 0.15 and 1.85.
bool Bot::inside(const bh::Object& place) const {
    bh::Collider* c = BotLevel::triggerOf(const_cast<bh::Object&>(place));
    if (!c || !level_.player()) return false;
    bh::Aabb b = c->bounds();
    bh::Vec3 p = level_.player()->position();
    const float m = 0.15f;  // well inside, not on the edge
    if (!(p.x > b.min.x + m && p.x < b.max.x - m && p.z > b.min.z + m && p.z < b.max.z - m))
        return false;
    // ... and clear of the pads it walks around, or standing there would pay them.
    for (const BotSteering::Box& box : steering_.avoid)
        if (box.contains(p, 0.45f)) return false;
    return true;
}

// Rebuilds both lists from nothing. The errand's own place is left out, or the bot would steer
// around its goal, so errand_ has to be set before the call.
void Bot::avoidPads() {
    steering_.avoid.clear();
    steering_.shun.clear();
    for (const bh::Ref<PayPad_Base>& r : level_.pads()) {
        PayPad_Base* p = r.get();
        if (!p || &p->object() == errand_.place.get() || !p->object().activeInHierarchy() ||
            !p->acceptsPayment())
            continue;
        if (bh::Collider* c = BotLevel::triggerOf(p->object())) {
            bh::Aabb b = c->bounds();
            steering_.avoid.push_back({b.min.x, b.min.z, b.max.x, b.max.z});
        }
    }
    // ... and, where more than one kind of product is made, the trays whose products nobody
    // wants now: passing one fills the stack with them, and they end in the bin. (With one
    // kind the next order wants what the tray gave.)
    if (level_.room() <= 0) return;
    int trays = 0;
    for (const bh::Ref<DropArea_Boxes>& r : level_.drops()) {
        ProductionArea_Bricks* tray = r ? r->productionArea_Bricks.get() : nullptr;
        trays += tray && tray->object().activeInHierarchy() ? 1 : 0;
    }
    if (trays < 2) return;
    for (const bh::Ref<DropArea_Boxes>& r : level_.drops()) {
        ProductionArea_Bricks* tray = r ? r->productionArea_Bricks.get() : nullptr;
        if (!tray || &tray->object() == errand_.place.get() || !tray->object().activeInHierarchy())
            continue;
        const RawMaterial kind = tray->productKind();
        // With 3 wanted and 1 carried the tray stays open to walk through; with 2 wanted and 2
        // carried it is shunned.
        if (level_.wanted(kind) > level_.carried(kind)) continue;
        if (bh::Collider* c = BotLevel::triggerOf(tray->object())) {
            bh::Aabb b = c->bounds();
            steering_.shun.push_back({b.min.x, b.min.z, b.max.x, b.max.z});
        }
    }
}

void Bot::choose() {
    offers_.clear();
    for (auto& s : stations_) s->offer(level_, offers_);
    const double now = world_.time().time;
    // Leaves out places given up lately. Their entries are not removed but run out by time: one
    // set at 100 s for a minute blocks offers until 160 s.
    std::erase_if(offers_, [&](const BotErrand& e) {
        auto it = shunned_.find(e.place.get());
        return it != shunned_.end() && it->second > now;
    });
    // Of equal scores the first is kept, so the order of the stations decides.
    auto best =
        std::max_element(offers_.begin(), offers_.end(),
                         [](const BotErrand& a, const BotErrand& b) { return a.score < b.score; });
    // A full stack that no errand takes from goes into the bin, whatever it holds.
    if (best == offers_.end() && level_.room() <= 0 && level_.bin() &&
        level_.bin()->object().activeInHierarchy()) {
        const BotLevel* lv = &level_;
        offers_.push_back(
            {"the bin (nothing takes what it carries)", &level_.bin()->object(), 20,
             [lv] { return lv->stack() && lv->stack()->curently_Product_In_Player > 0; }, 10});
        best = offers_.begin();
    }
    if (best == offers_.end()) {
        // Stops the steering on the change to idle only; while the bot is already waiting there is
        // nothing to stop.
        if (busy_ || doing_.rfind("waiting", 0) != 0) steering_.stop();
        busy_ = false;
        doing_ = "waiting for work";
        return;
    }
    // A walk under way goes on while its purpose holds, unless something of a clearly higher
    // kind comes up (coins, a pad to pay): scores that fall with the distance would otherwise
    // turn the player back and forth between two far places.
    if (busy_ && !there_ && errand_.place == best->place.get()) return;
    // The margin is measured from the score the errand had when chosen: one taken at 40 gives way
    // at 65 or more. An errand without a stay test counts as still holding.
    if (busy_ && (!errand_.stay || errand_.stay()) && best->score < errand_.score + 25) return;
    errand_ = *best;
    busy_ = true;
    there_ = false;
    since_ = world_.time().time;
    doing_ = errand_.what;
    // Has to come after errand_ is set and before goalFor, which searches for a point off these
    // boxes.
    avoidPads();
    bh::Vec3 goal = errand_.place->position();
    goal.y = level_.player()->position().y;  // a coin stack floats a metre above the table
    // An errand marked nearest may stop beside its place, at a walkable point up to 3 m off. If
    // there is none, or the errand is not so marked, the goal is looked for in the trigger.
    if (!errand_.nearest || !map_.nearestWalkable(goal, 3.0f, goal)) goal = goalFor(*errand_.place);
    steering_.goTo(goal);
}

void Bot::update() {
    pressButtons();
    // Nothing below may run without a level, since it uses the level's root and player unchecked.
    // A failed scan just ends this update, and the next one tries again.
    if (!level_.current()) {
        steering_.stop();
        if (!level_.scan(world_)) return;
        newLevel();
        scannedAt_ = world_.time().time;
    } else if (world_.time().time - scannedAt_ > 10) {
        // Again now and then: a level just loaded wires some of its references (the bin) a
        // few frames after its root is there.
        scannedAt_ = world_.time().time;
        level_.scan(world_);
    }
    track();
    LevelComplete_System* end = level_.root()->levelComplete_System.get();
    // Written once, as seconds since the start button was pressed; a level whose start was not
    // seen gets no time.
    if (end && end->completed() && record_.completed < 0 && record_.startedAt >= 0)
        record_.completed = world_.time().time - record_.startedAt;
    if (!ReferenceManager::IsGameStart || (end && end->completed())) {
        // The level's start or its end plays by itself.
        if (busy_) steering_.stop();
        busy_ = false;
        if (end && end->completed()) doing_ = "watching the level end";
        return;
    }
    const double now = world_.time().time;
    // The floor again now and then: opened areas carve the mesh.
    if (now - mapBuilt_ > 20) {
        mapBuilt_ = now;
        bh::Vec3 centre;
        float halfX, halfZ;
        level_.floorBox(centre, halfX, halfZ);
        map_.build(world_, centre, halfX, halfZ);
        steering_.map = &map_;
    }
    // The place can vanish during an errand, as a collected coin stack may, and the code below
    // dereferences it.
    if (busy_ && !errand_.place) busy_ = false;
    // Without an errand it looks every update; on the way, every half second. Once standing there
    // it does not look, so a better offer cannot call it off.
    if (!busy_ || (!there_ && now >= nextLook_)) {
        nextLook_ = now + 0.5;
        choose();
        if (!busy_) return;
    }
    bh::Object& player = *level_.player();
    if (!there_) {
        // Refreshed on each step of the walk, because a pad may open or the stack fill up on the
        // way.
        avoidPads();
        steering_.update(world_, player, random_);
        // Being inside the trigger ends the walk early. Errands marked nearest may aim beside
        // their place, so for them only the steering's arrival counts.
        if (steering_.arrived() || (!errand_.nearest && inside(*errand_.place))) {
            there_ = true;
            // Timing starts again on arrival, so the walk does not use up maxStay.
            since_ = now;
            steering_.stop();
        } else if (now - since_ > 30) {
            // No way there: think again, and leave that place alone for a minute.
            busy_ = false;
            steering_.stop();
            shunned_[errand_.place.get()] = now + 60;
        }
        return;
    }
    // Standing in the station while it still does something.
    if (!errand_.stay || !errand_.stay() || now - since_ > errand_.maxStay) {
        busy_ = false;
        nextLook_ = now;
    }
}

}  // namespace app
