/*
 * Reports pay pads, upgrade ladders and progress files as JSON for the driver. `pad` looks up one
 * object and describes it through padJson, which starts with the members common to pay pads and
 * then adds those of an unlock or an upgrade pad. `upgrades` walks the whole world and describes
 * each ladder with ladderJson. `files` first has the progress holder write its pending saves, then
 * reads the files back, so its answer shows stored state and not memory.
 */
#include "app/ProgressionCommands.h"

#include "app/App.h"
#include "app/Driver.h"
#include "app/SceneCommands.h"
#include "engine/core/World.h"
#include "engine/render/Text3D.h"
#include "game/level/FileHandler.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/level/LevelManager.h"
#include "game/progression/NewUnlockSystem.h"
#include "game/progression/UnlockedParameters_Base.h"
#include "game/progression/UpgradeLadder_Base.h"
#include "game/progression/Upgrade_System_Base.h"

namespace app {

namespace {

// A missing component gives JSON null, so the key stays in the answer and a reader need not test
// for it.
nlohmann::json pathOrNull(const bh::World& world, const bh::Component* c) {
    if (!c) return nullptr;
    return world.pathOf(c->object());
}

// The first match wins, so the order matters: a fully paid pad that is hidden reports "hidden",
// and one that refuses payment reports "closed", not "done".
const char* padStatus(const PayPad_Base& p) {
    if (!p.object().activeInHierarchy()) return "hidden";
    if (!p.acceptsPayment()) return "closed";
    if (p.Interacting) return "paying";
    if (p.CurrentCost <= 0) return "done";
    return "idle";
}

nlohmann::json ladderJson(const bh::World& world, UpgradeLadder_Base& l) {
    Upgrade_Order& cur = l.currentStep();
    // An empty ladder counts as being at the top, and testing that first keeps atLastLevel from
    // being asked about it. At the top "nextCost" is null, while "stepCost" is still given.
    bool top = l.stepCount() == 0 || l.atLastLevel();
    return {{"path", world.pathOf(l.object())},
            {"type", std::string(l.typeName())},
            {"level", l.Current_UpgradeLevel},
            {"maxLevel", l.top()},
            {"steps", l.stepCount()},
            {"capacity", cur.Max_Capacity_of_Products},
            {"onShelf", cur.CurrentActive_Products},
            {"free", cur.Current_Capacity_of_Products},
            {"nextCost", top ? nlohmann::json(nullptr) : nlohmann::json(cur.Curr_UpgradationCost)},
            {"stepCost", cur.UpgradationCost},
            {"pad", pathOrNull(world, l.pad())}};
}

}  // namespace

nlohmann::json padJson(const bh::Object& obj) {
    // Asking for the base type finds unlock and upgrade pads alike.
    const PayPad_Base* p = obj.getComponent<PayPad_Base>();
    if (!p) return nullptr;
    const bh::World& world = obj.world();
    // CurrentCost is what is still owed and counts down: a total of 500 with 120 remaining gives
    // 380 paid.
    nlohmann::json out{{"type", std::string(p->typeName())},
                       {"status", padStatus(*p)},
                       {"remaining", p->CurrentCost},
                       {"total", p->TotalCost},
                       {"paid", p->TotalCost - p->CurrentCost},
                       {"coinsInFlight", p->coinsInFlight()},
                       {"cashInFlight", p->cashInFlight()},
                       {"countdown", p->timerStartVal},
                       {"nextInterval", p->timerAdjustStartVal},
                       {"interacting", p->Interacting}};
    // Optional parts add their key only when they exist, so a reader must expect "fill", "text"
    // and "levelText" to be absent.
    if (bh::Object* fill = p->Fill.get()) out["fill"] = fill->localScale.x;
    if (auto* u = dynamic_cast<const NewUnlockSystem*>(p)) {
        UnlockedParameters_Base* area = u->unlockedParameters.get();
        out["area"] = pathOrNull(world, area);
        if (area) {
            out["areaStatus"] = area->AreaStatus == Status::Unlocked ? "Unlocked" : "Locked";
            // For an unlock pad with an area, "paid" is overwritten with the figure from the
            // area's own remaining cost: 500 in total and 200 left on the area gives 300, whatever
            // the pad's CurrentCost says.
            out["paid"] = p->TotalCost - area->Area_Unlock_Cost;
            if (bh::Text3D* t = area->UnlockCost_Text.get()) out["text"] = t->text;
        }
    }
    if (auto* up = dynamic_cast<const Upgrade_System_Base*>(p)) {
        if (bh::Text3D* t = up->Upgrade_Cost_Text.get()) out["text"] = t->text;
        if (bh::Text3D* t = up->LevelUpgrade_Text.get()) out["levelText"] = t->text;
        // The level members appear only when the pad has a ladder.
        if (UpgradeLadder_Base* l = up->ladder()) {
            out["level"] = l->Current_UpgradeLevel;
            out["maxLevel"] = l->top();
        }
    }
    return out;
}

void addProgressionCommands(App& app, Driver& driver) {
    driver.add("pad", "pad <object path>", [&app](const Driver::Args& a) {
        bh::Object& o = objectAt(app.world(), Driver::arg(a, 0, "object path"));
        nlohmann::json p = padJson(o);
        if (p.is_null()) throw DriverError("\"" + a[0] + "\" is no pay pad");
        return nlohmann::json{{"pad", p}};
    });
    driver.add("upgrades", "upgrades", [&app](const Driver::Args&) {
        nlohmann::json list = nlohmann::json::array();
        bh::World& world = app.world();
        // The components are tested one by one, so an object with two ladders gives two entries.
        world.forEachObject([&](bh::Object& o) {
            for (const auto& c : o.components())
                if (auto* l = dynamic_cast<UpgradeLadder_Base*>(c.get()))
                    list.push_back(ladderJson(world, *l));
            return true;
        });
        return nlohmann::json{{"upgrades", list}};
    });
    driver.add("files", "files [level index]", [&app](const Driver::Args& a) {
        LevelDataHolder_ForDatabase* holder = LevelDataHolder_ForDatabase::Instance();
        if (!holder) throw DriverError("the loaded level has no progress holder");
        holder->flushSaves();  // the files as stored once every save asked for is written
        int index = ostra::LevelManager::currentlevel_ID;
        if (!a.empty()) {
            long long i = Driver::integer(a, 0, "level index");
            // Both ends are valid, kLevelCount included. The test comes before the cast to int, so
            // a huge number is refused and not cut down to a valid index.
            if (i < 0 || i > ostra::LevelManager::kLevelCount)
                throw DriverError("level index must be from 0 to " +
                                  std::to_string(ostra::LevelManager::kLevelCount));
            index = static_cast<int>(i);
        }
        nlohmann::json files = nlohmann::json::object();
        using Kind = LevelDataHolder_ForDatabase::Kind;
        // The cast relies on the Kind values running from 0 to kKinds - 1 without gaps.
        for (int k = 0; k < LevelDataHolder_ForDatabase::kKinds; ++k) {
            std::string name = FileHandler::fileName(holder->baseName(static_cast<Kind>(k)), index);
            std::string text;
            // A file that cannot be read is listed as null under its name. The text of one that
            // can goes out as a plain string, not parsed, so damaged contents still show.
            files[name] = FileHandler::ReadFile(name, text) == FileHandler::ReadStatus::Ok
                              ? nlohmann::json(text)
                              : nlohmann::json(nullptr);
        }
        // An empty folder path is reported as "memory".
        std::filesystem::path folder = FileHandler::folder();
        return nlohmann::json{{"index", index},
                              {"folder", folder.empty() ? "memory" : folder.string()},
                              {"files", files}};
    });
}

}  // namespace app
