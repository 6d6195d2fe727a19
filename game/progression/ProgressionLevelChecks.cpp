// Level-data rules of the unlockable areas, the pay pads, the upgrade ladders and the progress
// holder: what would let a pad never open, a ladder index past its steps, a saved record land
// on the wrong station, or a file name come from the level data.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "game/core/LevelCheck.h"
#include "game/level/FileHandler.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/level/Level_Base.h"
#include "game/production/ProductionArea_Base.h"
#include "game/progression/Area_Upgrade_System.h"
#include "game/progression/NewUnlockSystem.h"
#include "game/progression/Player_Upgrade_Parameters.h"
#include "game/progression/ProductionArea_Upgrade_Parameters.h"
#include "game/progression/UnlockedParameters_Cooker.h"
#include "game/progression/UnlockedParameters_WaiterAI.h"
#include "game/progression/UnlockedParameters_WorkerAI.h"
#include "game/progression/WaiterAI_Upgrade_Parameters.h"
#include "game/progression/WaiterAI_Upgrade_System.h"
#include "game/progression/WorkerAI_Upgrade_Parameters.h"
#include "game/progression/WorkerAI_Upgrade_System.h"

namespace {

constexpr int kMaxPrice = 1000000;  // the wallet charges nothing above this

std::string typeOf(const bh::Component& c) {
    return std::string(c.typeName());
}

// Both ends are allowed: 1 and 1000000 pass, 0 and 1000001 fail.
bool priceOk(int price) {
    return price >= 1 && price <= kMaxPrice;
}

}  // namespace

// The link between an area and its pad must hold in both directions. The first loop starts from
// the locked areas, the second from the pads, which also finds a pad that no area names. One
// broken link can be reported by both: a pad with an empty unlockedParameters that a locked area
// names fails in each loop.
BH_LEVEL_CHECK(unlockPricesAndPadsMatch) {
    for (auto* a : componentsInScene<UnlockedParameters_Base>(scene)) {
        std::string type = typeOf(*a);
        // An area that starts open has nothing left to pay, so its price and pad are not tested
        // from this side. A pad that names such an area is still tested by the second loop.
        if (a->AreaStatus != Status::Locked) continue;
        if (!priceOk(a->Area_Unlock_Cost))
            report.error(a->object(), type, "Area_Unlock_Cost",
                         "is " + std::to_string(a->Area_Unlock_Cost) +
                             "; a locked area's price is from 1 to 1000000");
        NewUnlockSystem* pad = a->newUnlockSystem.get();
        if (!pad)
            report.error(a->object(), type, "newUnlockSystem",
                         "names no pay pad, so the locked area can never open");
        else if (pad->unlockedParameters.get() != a)
            report.error(pad->object(), "NewUnlockSystem", "unlockedParameters",
                         "does not name the area whose pad it is");
    }
    for (auto* pad : componentsInScene<NewUnlockSystem>(scene)) {
        UnlockedParameters_Base* a = pad->unlockedParameters.get();
        if (!a)
            report.error(pad->object(), "NewUnlockSystem", "unlockedParameters", "names no area");
        else if (a->newUnlockSystem.get() != pad)
            report.error(pad->object(), "NewUnlockSystem", "unlockedParameters",
                         "names an area whose newUnlockSystem is another pad");
    }
}

// The level data has to hide these objects itself. Neither the locked branch of
// UnlockedParameters_Cooker::Initialize nor that of initializeHelper switches off an upgrade pad
// or a helper's stack, so one that starts active would stay in play before its area is paid for.
BH_LEVEL_CHECK(lockedAreasHideTheirUpgradesAndStaff) {
    auto mustStartHidden = [&](const bh::Component& area, const bh::Component* c, const char* field,
                               const char* what) {
        // A reference left empty passes, since an area may do without an upgrade pad or helper.
        if (c && c->object().activeSelf())
            report.error(
                area.object(), typeOf(area), field,
                std::string("names ") + what + " that starts active while the area is locked");
    };
    for (auto* c : componentsInScene<UnlockedParameters_Cooker>(scene))
        if (c->AreaStatus == Status::Locked)
            mustStartHidden(*c, c->area_Upgrade_System.get(), "area_Upgrade_System",
                            "an upgrade pad");
    for (auto* w : componentsInScene<UnlockedParameters_WaiterAI>(scene))
        if (w->AreaStatus == Status::Locked) {
            mustStartHidden(*w, w->waiterAI_Upgrade_System.get(), "waiterAI_Upgrade_System",
                            "an upgrade pad");
            mustStartHidden(*w, w->itemReciver_Waiter_AI.get(), "itemReciver_Waiter_AI",
                            "a waiter");
        }
    for (auto* w : componentsInScene<UnlockedParameters_WorkerAI>(scene))
        if (w->AreaStatus == Status::Locked) {
            mustStartHidden(*w, w->workerAI_Upgrade_System.get(), "workerAI_Upgrade_System",
                            "an upgrade pad");
            mustStartHidden(*w, w->itemReciver_Waiter_AI.get(), "itemReciver_Waiter_AI",
                            "a worker");
        }
}

BH_LEVEL_CHECK(laddersFitTheirSteps) {
    for (bh::Object* root : scene.roots()) {
        std::vector<UpgradeLadder_Base*> ladders;
        root->getComponentsInChildren(ladders, true);
        for (UpgradeLadder_Base* l : ladders) {
            std::string type = typeOf(*l);
            const int steps = l->stepCount();
            // With no steps there is no last level, price or capacity to compare, so this one
            // error stands for the whole ladder.
            if (steps == 0) {
                report.error(l->object(), type, "steps", "the ladder has no steps");
                continue;
            }
            // Levels count from 0, so a ladder of 4 steps must give 3 here. A larger value would
            // let the level run past the last step, and a smaller one would leave steps out of
            // reach.
            if (l->MaxUpgradeLevel != steps - 1)
                report.error(l->object(), type, "MaxUpgradeLevel",
                             "is " + std::to_string(l->MaxUpgradeLevel) + " for " +
                                 std::to_string(steps) + " steps; it must be " +
                                 std::to_string(steps - 1));
            // -1 means that no slot count is known, and then only the lower bound of 1 applies to
            // the capacities. It stays so for ladders that are not a production area's and for one
            // that names no area.
            int slots = -1;
            if (auto* p = dynamic_cast<ProductionArea_Upgrade_Parameters*>(l)) {
                if (ProductionArea_Base* area = p->productionArea.get())
                    slots = static_cast<int>(area->Product.size());
                else
                    report.error(l->object(), type, "productionArea", "names no production area");
            }
            for (int i = 0; i < steps; ++i) {
                // The step is used without a null test, which relies on stepAt giving a step for
                // every level from 0 to stepCount() - 1.
                const Upgrade_Order* s = l->stepAt(i);
                // The last step's price is exempt, because no higher step is left to buy. With 3
                // steps, the prices of steps 0 and 1 are tested and that of step 2 is not.
                if (i < steps - 1 && !priceOk(s->UpgradationCost))
                    report.error(l->object(), type, "UpgradationCost",
                                 "of step " + std::to_string(i) + " is " +
                                     std::to_string(s->UpgradationCost) +
                                     "; a step's price is from 1 to 1000000");
                // A shelf of 12 slots accepts a capacity of 12 and refuses 13, as the thirteenth
                // product would have no slot to stand in.
                if (s->Max_Capacity_of_Products < 1 ||
                    (slots >= 0 && s->Max_Capacity_of_Products > slots))
                    report.error(l->object(), type, "Max_Capacity_of_Products",
                                 "of step " + std::to_string(i) + " is " +
                                     std::to_string(s->Max_Capacity_of_Products) +
                                     (slots >= 0 ? " for " + std::to_string(slots) + " slots"
                                                 : std::string(", below 1")));
            }
        }
    }
}

namespace {

// Compares a list from the level data, pointer by pointer, with the stations found under the
// holder. It returns at the first empty or repeated entry, because such a list would fail the
// final comparison too and the same mistake would be reported twice.
template <class T>
void listMatchesHierarchy(LevelDataHolder_ForDatabase& h, const std::vector<bh::Ref<T>>& list,
                          const char* field, LevelCheckReport& report) {
    std::vector<T*> found;
    h.object().getComponentsInChildren(found, true);
    std::set<const T*> seen;
    std::vector<T*> given;
    for (size_t i = 0; i < list.size(); ++i) {
        T* t = list[i].get();
        if (!t) {
            report.error(h.object(), "LevelDataHolder_ForDatabase", field,
                         "entry " + std::to_string(i) + " names nothing");
            return;
        }
        if (!seen.insert(t).second) {
            report.error(h.object(), "LevelDataHolder_ForDatabase", field,
                         "names " + objectPathInScene(t->object()) + " twice");
            return;
        }
        given.push_back(t);
    }
    // Equality covers both length and order. If the hierarchy holds A, B, C, then a list of A, B
    // leaves C without a record, and a list of A, C, B sends record 1 to C instead of B. A station
    // from outside the holder fails as well, while two empty lists match.
    if (given != found)
        report.error(h.object(), "LevelDataHolder_ForDatabase", field,
                     "lists " + std::to_string(given.size()) + " of the " +
                         std::to_string(found.size()) +
                         " stations under the holder, or not in hierarchy order; saved records "
                         "go by position, so the list must hold every one in order");
}

/// What the levels sharing one progress index must agree on, list by list (unlocks, production
/// ladders, player, waiter and worker ladders): one entry per record, the station's type and
/// for a ladder its step count.
using Signature = std::vector<std::vector<std::string>>;
// Unlock entries are type names alone, and ladder entries also carry the step count, as in
// "Player_Upgrade_Parameters of 3 steps", so a ladder that gains a step no longer matches. An
// empty reference becomes "-" to keep the entries after it at their positions. beginsWith compares
// by index, so the five lists must keep this order.
Signature signatureOf(LevelDataHolder_ForDatabase& h) {
    Signature s(5);
    for (auto& a : h.unlockedParameters_Bases_of_Level)
        s[0].push_back(a ? std::string(a->typeName()) : "-");
    auto steps = [](auto& list, std::vector<std::string>& out) {
        for (auto& r : list)
            out.push_back(r ? std::string(r->typeName()) + " of " + std::to_string(r->stepCount()) +
                                  " steps"
                            : "-");
    };
    steps(h.productionArea_Upgrades, s[1]);
    steps(h.player_Upgrade_Parameters, s[2]);
    steps(h.waiterAI_Upgrade_Parameters, s[3]);
    steps(h.workerAI_Upgrade_Parameters, s[4]);
    return s;
}

/// Whether `mine` begins with every record of `shared`; `extra` is set when it holds more.
bool beginsWith(const Signature& mine, const Signature& shared, bool& extra) {
    // Taking one list as an example, a shared A, B accepts A, B, C and sets `extra`, but refuses A
    // alone or B, A. The caller should read `extra` only after a true result, since an earlier
    // list may have set it before a later one fails.
    extra = false;
    for (size_t i = 0; i < mine.size(); ++i) {
        // The length is tested first because std::equal reads as many entries from `mine` as
        // `shared` has, and would run past the end of a shorter list.
        if (mine[i].size() < shared[i].size() ||
            !std::equal(shared[i].begin(), shared[i].end(), mine[i].begin()))
            return false;
        // One longer list among the five is enough to set it, and a later list of equal length
        // does not clear it.
        extra |= mine[i].size() > shared[i].size();
    }
    return true;
}

}  // namespace

// The file names, the lists and the first player ladder are judged within one scene. The last part
// compares scenes with each other and depends on what earlier calls left behind, so Level_02 has
// to be checked before Level_03 and Level_04.
BH_LEVEL_CHECK(progressHolderListsEveryStation) {
    using Kind = LevelDataHolder_ForDatabase::Kind;
    for (auto* h : componentsInScene<LevelDataHolder_ForDatabase>(scene)) {
        // This array and `fields` below run in parallel: entry i of each stands for the same
        // member. A file added or moved in one needs the same change in the other, and the loop's
        // bound of 5 must follow.
        const std::pair<Kind, const std::string*> names[] = {
            {Kind::Waiter, &h->Waiter_Upgrade_File},
            {Kind::Worker, &h->Worker_Upgrade_File},
            {Kind::Unlock, &h->AreaStatusFile_Unlock},
            {Kind::Upgrade, &h->AreaStatusFile_Upgrade},
            {Kind::Player, &h->Player_Upgrade_File}};
        const char* fields[] = {"Waiter_Upgrade_File", "Worker_Upgrade_File",
                                "AreaStatusFile_Unlock", "AreaStatusFile_Upgrade",
                                "Player_Upgrade_File"};
        for (size_t i = 0; i < 5; ++i)
            if (!FileHandler::isPlainBaseName(*names[i].second))
                report.error(h->object(), "LevelDataHolder_ForDatabase", fields[i],
                             "\"" + *names[i].second +
                                 "\" is not a plain name (letters, digits and underscores)");
        listMatchesHierarchy(*h, h->unlockedParameters_Bases_of_Level,
                             "unlockedParameters_Bases_of_Level", report);
        listMatchesHierarchy(*h, h->productionArea_Upgrades, "productionArea_Upgrades", report);
        listMatchesHierarchy(*h, h->player_Upgrade_Parameters, "player_Upgrade_Parameters", report);
        listMatchesHierarchy(*h, h->waiterAI_Upgrade_Parameters, "waiterAI_Upgrade_Parameters",
                             report);
        listMatchesHierarchy(*h, h->workerAI_Upgrade_Parameters, "workerAI_Upgrade_Parameters",
                             report);
        for (auto* level : componentsInScene<Level_Base>(scene)) {
            // A level root without a player ladder is reported too. The list is tested for being
            // empty before front() is called, which an empty vector does not allow.
            Player_Upgrade_Parameters* p = level->player_Upgrade_Parameters.get();
            if (!p || h->player_Upgrade_Parameters.empty() ||
                h->player_Upgrade_Parameters.front().get() != p)
                report.error(h->object(), "LevelDataHolder_ForDatabase",
                             "player_Upgrade_Parameters",
                             "must begin with the level root's player ladder "
                             "(Level_Base.player_Upgrade_Parameters)");
        }

        // Levels 2 to 4 are played again and again from index 5 on, all three from the files
        // of that one index: their records must fit each of them. One of levels 3 and 4 may keep
        // stations of its own past Level_02's records (the others ignore those records and it
        // finds them missing after the others saved); two could not, as each would read the
        // other's.
        static std::map<const bh::Context*, Signature> shared;
        // Both maps outlive the call, because each scene is checked separately and Level_02's
        // signature must still be there when the next level comes. Keying them by the current
        // context keeps the results of different runs apart. This one remembers which level was
        // first to hold stations past the shared records.
        static std::map<const bh::Context*, std::string> withOwn;
        const bh::Context* run = &bh::Context::current();
        const std::string& name = scene.name();
        if (name == "Level_02") {
            // Level_02 starts a fresh comparison: its signature replaces the previous one, and the
            // claim to extra stations is dropped so that an earlier pass does not count against
            // this one.
            shared[run] = signatureOf(*h);
            withOwn.erase(run);
        } else if (name == "Level_03" || name == "Level_04") {
            auto it = shared.find(run);
            bool extra = false;
            // With no signature from Level_02 in this run there is nothing to compare with, so the
            // holder passes over this rule.
            if (it == shared.end()) continue;
            if (!beginsWith(signatureOf(*h), it->second, extra)) {
                report.error(h->object(), "LevelDataHolder_ForDatabase",
                             "unlockedParameters_Bases_of_Level",
                             "the lists do not begin with Level_02's records (the same "
                             "stations, ladders of the same step counts); levels 2 to 4 share "
                             "the progress files of index 5");
            } else if (extra) {
                // emplace leaves an existing entry alone, so the first level with extra stations
                // keeps the claim. If Level_03 took it, Level_04 with extras of its own finds that
                // name and is reported, while a second check of Level_03 finds its own name and
                // passes.
                auto [own, first] = withOwn.emplace(run, name);
                if (!first && own->second != name)
                    report.error(h->object(), "LevelDataHolder_ForDatabase",
                                 "unlockedParameters_Bases_of_Level",
                                 "lists stations past Level_02's records, and so does " +
                                     own->second +
                                     "; in the shared files of index 5 each would read the "
                                     "other's records");
            }
        }
    }
}
