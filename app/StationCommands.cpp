/*
 * Reports the state of the bonus spawner and of the construction sites without changing either.
 * The first is reached through its single instance, so there is one answer or null. The sites are
 * found by walking all objects for their manager, so the reply is a list that may be empty. Each
 * site's entry is put together from its zones, its house and the camera, and a link that is
 * missing shows up as null, zero or an empty list and not as an error.
 */
#include "app/StationCommands.h"

#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "engine/core/World.h"
#include "engine/ui/UIText.h"
#include "game/construction/BuildingManager.h"
#include "game/construction/Building_Info.h"
#include "game/construction/Construction_RequiredMaterial.h"
#include "game/construction/HouseConstructionManager.h"
#include "game/construction/Ornaments_Info.h"
#include "game/core/ChangeCamTarget.h"
#include "game/core/ReferenceManager.h"
#include "game/economy/BonusTrigger_Manager.h"
#include "game/economy/BonusTrigger_UI_Canvas.h"

namespace app {

void addStationCommands(App& app, Driver& driver) {
    driver.add("bonus", "bonus", [&app](const Driver::Args&) {
        bh::World& w = app.world();
        BonusTrigger_Manager* b = BonusTrigger_Manager::Instance();
        // A level without a spawner is a normal answer, not an error.
        if (!b) return nlohmann::json{{"bonus", nullptr}};
        // Stays null while the spawner has no pad, so a script can tell that from a pad that is
        // counting.
        nlohmann::json pad = nullptr;
        if (BonusTrigger_UI_Canvas* p = b->pad()) {
            // The order matters: an open offer wins over the time-up flag, so a pad with both
            // reads "offered". "live" means that the time is up but no offer is open, and
            // "counting" is what remains.
            const std::string state = p->offerOpen() ? "offered"
                                      : p->IsTimeUp  ? "live"
                                                     : "counting";
            pad = {{"path", w.pathOf(p->object())},
                   {"state", state},
                   {"countdown", p->t},
                   {"text", p->text()},
                   {"playerOn", p->playerOnPad()},
                   {"offers", p->offersMade()}};
        }
        return nlohmann::json{{"bonus",
                               {{"path", w.pathOf(b->object())},
                                {"timer", b->t},
                                {"mayspawn", b->IsTimeToSpwan},
                                {"spawnPoints", b->BonusSpwanPos.size()},
                                {"reward", b->RewardAmount},
                                {"spawned", b->spawnedCount()},
                                {"claimed", b->claimedCount()},
                                {"pad", pad}}}};
    });
    driver.add("site", "site", [&app](const Driver::Args&) {
        bh::World& w = app.world();
        nlohmann::json sites = nlohmann::json::array();
        w.forEachObject([&](bh::Object& o) {
            auto* m = o.getComponent<HouseConstructionManager>();
            // True keeps the walk going; an object without a manager is just passed over.
            if (!m) return true;
            nlohmann::json zones = nlohmann::json::array(), parts = nlohmann::json::array(),
                           ornaments = nlohmann::json::array();
            // Empty references are skipped, so a place in "zones" matches the manager's own index
            // only while no earlier entry is empty. Keep this in mind when reading "activeZone"
            // against the list.
            for (auto& z : m->construction_RequiredMaterials)
                if (Construction_RequiredMaterial* c = z.get())
                    zones.push_back({{"path", w.pathOf(c->object())},
                                     {"material", toString(c->requiredMaterialType)},
                                     {"quantity", c->required_Mat_Quantity},
                                     {"active", c->object().activeSelf()},
                                     {"playerInside", c->playerInside()}});
            BuildingManager* house = m->buildingManager.get();
            // Without a house both lists stay empty and the site is still reported.
            if (house) {
                for (auto& p : house->building_Infos)
                    if (Building_Info* b = p.get())
                        parts.push_back({{"material", toString(b->rawMaterial)},
                                         {"shown", b->shownCount()},
                                         {"pieces", b->Objs.size()}});
                for (auto& g : house->ornaments_Infos)
                    if (Ornaments_Info* i = g.get())
                        ornaments.push_back({{"shown", i->shownCount()}, {"of", i->Objs.size()}});
            }
            // The camera looks at the house while its target is off its home on the player.
            nlohmann::json camera = nullptr;
            // Needs both the reference manager and its camera target; if one is absent, "camera"
            // is null.
            if (ReferenceManager* r = ReferenceManager::Instance())
                if (ChangeCamTarget* cam = r->changeCamTarget.get())
                    camera = {{"target", w.pathOf(cam->object())},
                              {"onHouse", cam->object().parent() != cam->PlayerCamTarget.get()}};
            sites.push_back({{"path", w.pathOf(o)},
                             {"started", m->started()},
                             {"activeZone", m->current_Const_Mat},
                             {"currentPart", house ? house->CurrentBuildingStep : 0},
                             {"ornamentsShowing", house && house->IsOrnamentBuilding},
                             {"camera", camera},
                             {"zones", zones},
                             {"parts", parts},
                             {"ornaments", ornaments},
                             {"inFlight", m->inFlight()},
                             {"placed", m->placedCount()}});
            return true;
        });
        return nlohmann::json{{"sites", sites}};
    });
}

}  // namespace app
