// The level's progress files, as the level reads them when it starts: the first byte picks the
// file ('0' unlock, '1' upgrade, '2' player, '3' waiter, '4' worker), the rest is its text,
// read through JsonHelper::FromJson and the kind's restore into a level of every kind of
// station. Whatever the file holds, the stations end within their level data (levels within
// the ladder, prices between 0 and the authored price, products within the shelf), a refused
// file is kept aside and changes nothing, and what a restore applied saves and restores again
// as the same file.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzTarget.h"
#include "game/level/FileHandler.h"
#include "game/level/JsonHelper.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/level/LevelManager.h"
#include "game/production/ProductionArea_Base.h"
#include "game/progression/Player_Upgrade_Parameters.h"
#include "game/progression/ProductionArea_Upgrade_Parameters.h"
#include "game/progression/UnlockedParameters_Base.h"
#include "game/progression/WaiterAI_Upgrade_Parameters.h"
#include "game/progression/WorkerAI_Upgrade_Parameters.h"
#include "publisher/boot/JsonHelper.h"

namespace {

using Kind = LevelDataHolder_ForDatabase::Kind;

// The authored prices of the level's two unlockable areas, and its ladders' steps.
constexpr int kAreaPrices[] = {250, 40};

template <class Step>
std::vector<Step> progressSteps(int count, int shelf) {
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) {
        Step s;
        s.UpgradationCost = 100 * (i + 1);
        s.Max_Capacity_of_Products = shelf + 2 * i;
        s.Current_Capacity_of_Products = s.Max_Capacity_of_Products;
        s.Curr_UpgradationCost = s.UpgradationCost;
        steps.push_back(s);
    }
    return steps;
}

/// A level of its own: a holder with two areas, two machines (one with a shelf of four slots,
/// one without an area), the player, a waiter with one step and a worker without steps.
struct ProgressLevel {
    bh::World world;
    LevelDataHolder_ForDatabase* holder = nullptr;
    std::vector<UnlockedParameters_Base*> areas;
    std::vector<UpgradeLadder_Base*> ladders;
    std::vector<int> slots;  ///< each ladder's shelf slots

    explicit ProgressLevel(bh::Context& context) : world(context) {
        bh::Object& root = world.createObject("Level");
        holder = root.addComponent<LevelDataHolder_ForDatabase>();
        for (int price : kAreaPrices) {
            auto* a = world.createObject("Area", &root).addComponent<UnlockedParameters_Base>();
            a->Area_Unlock_Cost = price;
            areas.push_back(a);
        }
        bh::Object& machine = world.createObject("Machine", &root);
        auto* area = machine.addComponent<ProductionArea_Base>();
        for (int i = 0; i < 4; ++i)
            area->Product.emplace_back(&world.createObject("Slot", &machine));
        auto* shelf = world.createObject("Ladder", &machine)
                          .addComponent<ProductionArea_Upgrade_Parameters>();
        shelf->upgrade_Orders = progressSteps<Upgrade_Order>(3, 3);
        shelf->current_upgrade_Orders = shelf->upgrade_Orders[0];
        shelf->productionArea = bh::Ref<ProductionArea_Base>(area);
        add(shelf, 4);
        auto* bare =
            world.createObject("Bare", &root).addComponent<ProductionArea_Upgrade_Parameters>();
        bare->upgrade_Orders = progressSteps<Upgrade_Order>(2, 5);
        bare->current_upgrade_Orders = bare->upgrade_Orders[0];
        add(bare, 0);
        auto* player =
            world.createObject("Player", &root).addComponent<Player_Upgrade_Parameters>();
        player->player_upgrade_Orders = progressSteps<Player_Upgrade_Order>(5, 4);
        player->current_player_upgrade_Orders = player->player_upgrade_Orders[0];
        add(player, 0);
        auto* waiter =
            world.createObject("Waiter", &root).addComponent<WaiterAI_Upgrade_Parameters>();
        waiter->waiterAI_Upgrade_Order = progressSteps<WaiterAI_Upgrade_Order>(1, 2);
        waiter->current_waiterAI_Upgrade_Order = waiter->waiterAI_Upgrade_Order[0];
        add(waiter, 0);
        add(world.createObject("Worker", &root).addComponent<WorkerAI_Upgrade_Parameters>(), 0);
        holder->GatherLevelUnlockData_Unlock();
        holder->GatherLevelUnlockData_Upgrade();
        holder->GatherLevelUnlockData_Player_Upgrade();
        holder->GatherLevelUnlockData_Waiter_Upgrade();
        holder->GatherLevelUnlockData_Worker_Upgrade();
    }
    void add(UpgradeLadder_Base* l, int shelfSlots) {
        ladders.push_back(l);
        slots.push_back(shelfSlots);
    }

    void read(Kind kind) {
        switch (kind) {
            case Kind::Unlock:
                return holder->ReadData_Unlcok();
            case Kind::Upgrade:
                return holder->ReadData_Upgrade();
            case Kind::Player:
                return holder->ReadData_Player_Upgrade();
            case Kind::Waiter:
                return holder->ReadData_Waiter_Upgrade();
            case Kind::Worker:
                return holder->ReadData_Worker_Upgrade();
        }
    }

    /// Every station within its level data; "" or what is not.
    std::string outOfRange() const {
        for (size_t i = 0; i < areas.size(); ++i) {
            const UnlockedParameters_Base& a = *areas[i];
            if (a.Area_Unlock_Cost < 0 || a.Area_Unlock_Cost > kAreaPrices[i])
                return "area " + std::to_string(i) + " costs " + std::to_string(a.Area_Unlock_Cost);
            if (a.AreaStatus != Status::Locked && a.AreaStatus != Status::Unlocked)
                return "area " + std::to_string(i) + " has an unknown status";
            if (a.AreaStatus == Status::Locked && a.Area_Unlock_Cost <= 0)
                return "area " + std::to_string(i) + " is paid and still locked";
        }
        for (size_t i = 0; i < ladders.size(); ++i) {
            UpgradeLadder_Base& l = *ladders[i];
            const std::string name = "ladder " + std::to_string(i);
            if (l.Current_UpgradeLevel < 0 || l.Current_UpgradeLevel > std::max(0, l.top()))
                return name + " at level " + std::to_string(l.Current_UpgradeLevel);
            const Upgrade_Order* step = l.stepAt(l.Current_UpgradeLevel);
            const Upgrade_Order& cur = l.currentStep();
            if (!step) continue;
            if (cur.Max_Capacity_of_Products != step->Max_Capacity_of_Products ||
                cur.UpgradationCost != step->UpgradationCost)
                return name + " does not hold its own step";
            if (cur.CurrentActive_Products < 0 ||
                cur.CurrentActive_Products > std::min(slots[i], cur.Max_Capacity_of_Products))
                return name + " shows " + std::to_string(cur.CurrentActive_Products) + " products";
            if (cur.Current_Capacity_of_Products !=
                cur.Max_Capacity_of_Products - cur.CurrentActive_Products)
                return name + " has free places that do not add up";
            if (cur.Curr_UpgradationCost < 0 || cur.Curr_UpgradationCost > cur.UpgradationCost)
                return name + " has the remaining price " +
                       std::to_string(cur.Curr_UpgradationCost);
        }
        return "";
    }
};

std::string fileOf(LevelDataHolder_ForDatabase& holder, Kind kind) {
    return FileHandler::fileName(holder.baseName(kind), 0);
}

}  // namespace

BH_FUZZ_TARGET(progress) {
    if (size == 0) return;
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Off);
    ostra::LevelManager::currentlevel_ID = 0;
    const Kind kind = static_cast<Kind>(static_cast<uint8_t>(data[0] - '0') % 5);
    const std::string text(bhfuzz::text(data + 1, size - 1));

    // The publisher's wrapped lists read the same wrapper; any text gives a list or nothing.
    (void)QL::JsonHelper::FromJson<int>(text);
    (void)QL::JsonHelper::FromJson<std::string>(text);
    nlohmann::json items;
    const bool wrapped = JsonHelper::FromJson(text, items);
    BH_FUZZ_CHECK(!wrapped || items.is_array(), "FromJson accepted Items that are not a list");

    // The preference store is not open: the progress files live in the world's memory.
    ProgressLevel level(context);
    LevelDataHolder_ForDatabase& holder = *level.holder;
    const std::string before = holder.fileText(kind);
    const std::string name = fileOf(holder, kind);
    BH_FUZZ_CHECK(FileHandler::WriteFile(name, text), "the memory file was not written");
    level.read(kind);
    const std::string problem = level.outOfRange();
    BH_FUZZ_CHECK(problem.empty(), problem);

    std::string now;
    const bool stayed = FileHandler::ReadFile(name, now) == FileHandler::ReadStatus::Ok;
    if (!stayed) {
        // Refused: kept aside as it was, and the level keeps its level data.
        std::string kept;
        BH_FUZZ_CHECK(
            FileHandler::ReadFile(name + ".corrupt", kept) == FileHandler::ReadStatus::Ok &&
                kept == text,
            "a refused file was not kept aside as it was");
        BH_FUZZ_CHECK(holder.fileText(kind) == before, "a refused file changed the level");
        return;
    }
    BH_FUZZ_CHECK(now == text, "a read changed the file");
    // What the restore applied, saved and read again in a level of its own, is the same.
    const std::string applied = holder.fileText(kind);
    nlohmann::json again;
    BH_FUZZ_CHECK(JsonHelper::FromJson(applied, again), "a saved file does not read back");
    ProgressLevel second(context);
    BH_FUZZ_CHECK(FileHandler::WriteFile(name, applied), "the memory file was not written");
    second.read(kind);
    BH_FUZZ_CHECK(second.holder->fileText(kind) == applied,
                  "a saved file restores differently: " + applied);
}
