// Level-data rules of the construction sites: one zone per part of the house, taking that part's
// material and at least as many items as it has pieces; only the first zone showing at start;
// every part and ornament group holding pieces, all hidden until they are built.
#include <string>

#include "game/construction/BuildingManager.h"
#include "game/construction/BuildingSinglePiece.h"
#include "game/construction/Building_Info.h"
#include "game/construction/Construction_RefillBoxInventory.h"
#include "game/construction/Construction_RequiredMaterial.h"
#include "game/construction/HouseConstructionManager.h"
#include "game/construction/Ornaments_Info.h"
#include "game/core/LevelCheck.h"

namespace {

// Checks the parts and ornament groups of one site's house. The walk goes on after a report, so
// one run lists every problem; an entry that names nothing is skipped because the later tests read
// through it.
void checkHouse(BuildingManager& house, LevelCheckReport& report) {
    const bh::Object& o = house.object();
    if (house.building_Infos.empty())
        report.error(o, "BuildingManager", "building_Infos", "lists no part; nothing can be built");
    for (size_t k = 0; k < house.building_Infos.size(); ++k) {
        Building_Info* part = house.building_Infos[k].get();
        if (!part) {
            report.error(o, "BuildingManager", "building_Infos",
                         "entry " + std::to_string(k) + " names no part");
            continue;
        }
        // Activate_Next would report an empty part complete on its first call, with nothing shown.
        if (part->Objs.empty())
            report.error(part->object(), "Building_Info", "Objs",
                         "lists no piece; its zone's items would have nowhere to go");
        for (size_t i = 0; i < part->Objs.size(); ++i) {
            BuildingSinglePiece* p = part->Objs[i].get();
            // An entry that names nothing would use up an item without showing anything. A piece
            // that starts active would count in shownCount before any item came.
            if (!p)
                report.error(part->object(), "Building_Info", "Objs",
                             "piece " + std::to_string(i) + " names no BuildingSinglePiece");
            else if (p->object().activeSelf())
                report.error(part->object(), "Building_Info", "Objs",
                             "piece " + std::to_string(i) + " (" + objectPathInScene(p->object()) +
                                 ") starts shown; pieces start hidden and show as items arrive");
        }
    }
    // The same rules hold for ornaments, but their entries are plain objects, and a house without
    // any group is accepted.
    for (size_t k = 0; k < house.ornaments_Infos.size(); ++k) {
        Ornaments_Info* group = house.ornaments_Infos[k].get();
        if (!group) {
            report.error(o, "BuildingManager", "ornaments_Infos",
                         "entry " + std::to_string(k) + " names no ornament group");
            continue;
        }
        if (group->Objs.empty())
            report.error(group->object(), "Ornaments_Info", "Objs", "lists no ornament");
        for (size_t i = 0; i < group->Objs.size(); ++i) {
            bh::Object* p = group->Objs[i].get();
            if (!p)
                report.error(group->object(), "Ornaments_Info", "Objs",
                             "ornament " + std::to_string(i) + " names no object");
            else if (p->activeSelf())
                report.error(group->object(), "Ornaments_Info", "Objs",
                             "ornament " + std::to_string(i) + " (" + objectPathInScene(*p) +
                                 ") starts shown; ornaments start hidden until the house stands");
        }
    }
}

}  // namespace

// Zone k is matched with part k by position alone, so the order of both lists matters.
BH_LEVEL_CHECK(constructionSitesMatchTheirHouses) {
    for (HouseConstructionManager* site : componentsInScene<HouseConstructionManager>(scene)) {
        const bh::Object& o = site->object();
        // lookAtHouse gives up without this object, so a player entering a zone would not turn the
        // camera.
        if (!site->HouseCamTarget)
            report.error(o, "HouseConstructionManager", "HouseCamTarget",
                         "names no object; the camera would have nothing to look at");
        // The remaining rules for a site compare its zones with the house, so a site without one
        // ends here.
        BuildingManager* house = site->buildingManager.get();
        if (!house) {
            report.error(o, "HouseConstructionManager", "buildingManager", "names no house");
            continue;
        }
        checkHouse(*house, report);
        const auto& zones = site->construction_RequiredMaterials;
        // A differing count is reported once for the site; the loop below still checks the zones
        // that have a part to match.
        if (zones.size() != house->building_Infos.size())
            report.error(o, "HouseConstructionManager", "construction_RequiredMaterials",
                         "lists " + std::to_string(zones.size()) + " zones for the " +
                             std::to_string(house->building_Infos.size()) +
                             " parts of the house; each zone builds one part");
        for (size_t k = 0; k < zones.size(); ++k) {
            Construction_RequiredMaterial* z = zones[k].get();
            if (!z) {
                report.error(o, "HouseConstructionManager", "construction_RequiredMaterials",
                             "entry " + std::to_string(k) + " names no zone");
                continue;
            }
            const bh::Object& zo = z->object();
            // Zone 0 is exempt as the one that shows at start.
            if (k > 0 && zo.activeSelf())
                report.error(zo, "", "active",
                             "zone " + std::to_string(k) +
                                 " starts shown; only the first zone shows until its part "
                                 "is built");
            // With 5 zones and 4 parts, zone 4 stops here: the count is already reported and there
            // is no part 4 to read.
            if (k >= house->building_Infos.size()) continue;
            Building_Info* part = house->building_Infos[k].get();
            // checkHouse has already reported an entry that names no part.
            if (!part) continue;
            // A zone asks the carrier's stack only for requiredMaterialType, so a mismatch would
            // build the part from another material.
            if (z->requiredMaterialType != part->rawMaterial)
                report.error(zo, "Construction_RequiredMaterial", "requiredMaterialType",
                             std::string("is ") + toString(z->requiredMaterialType) + " but part " +
                                 std::to_string(k) + " (" + objectPathInScene(part->object()) +
                                 ") is built of " + toString(part->rawMaterial));
            const int pieces = static_cast<int>(part->Objs.size());
            // Each item shows one piece and a zone at 0 takes no more. A quantity of 4 for 6
            // pieces would leave 2 hidden, and the callback that moves the house on would not run.
            // A larger quantity passes.
            if (z->required_Mat_Quantity < pieces)
                report.error(zo, "Construction_RequiredMaterial", "required_Mat_Quantity",
                             "is " + std::to_string(z->required_Mat_Quantity) + " for the " +
                                 std::to_string(pieces) + " pieces of part " + std::to_string(k) +
                                 "; the part could never be finished");
        }
    }
    // Searched over the whole scene, not through the sites' zone lists. Without a production area,
    // OnTriggerStay hands over no box and goes on to ask the truck to reload.
    for (auto* r : componentsInScene<Construction_RefillBoxInventory>(scene))
        if (!r->productionArea_Base)
            report.error(r->object(), "Construction_RefillBoxInventory", "productionArea_Base",
                         "names no production area for the boxes");
}
