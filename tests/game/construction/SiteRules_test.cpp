// The construction-site rules of --check-scenes, on the shipped level 3 with one thing broken at
// a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/construction/BuildingManager.h"
#include "game/construction/BuildingSinglePiece.h"
#include "game/construction/Building_Info.h"
#include "game/construction/Construction_RequiredMaterial.h"
#include "game/construction/HouseConstructionManager.h"
#include "game/construction/Ornaments_Info.h"
#include "game/core/LevelCheck.h"
#include "tests/game/ShippedLevel.h"

namespace {

// Short ways to the parts that the cases break. The accessors follow the level's own references
// without null checks, so use them while the level is still whole. Indexes count from 0 while
// object names count from 1: zone(1) is Zone_2 and part(0) is Part_1.
struct SiteLevel3 : bhtest::ShippedLevel {
    SiteLevel3() : ShippedLevel("Level_03") {}
    HouseConstructionManager& site() { return one<HouseConstructionManager>(); }
    BuildingManager& house() { return *site().buildingManager; }
    Construction_RequiredMaterial& zone(size_t k) {
        return *site().construction_RequiredMaterials[k];
    }
    Building_Info& part(size_t k) { return *house().building_Infos[k]; }
};

// One way to break the level: breakIt changes a freshly loaded copy, and expected is a piece of
// text that the report must then contain.
struct SiteCase {
    const char* name;
    std::function<void(SiteLevel3&)> breakIt;
    const char* expected;
};

// Object path and component in the form the report prints them, for the checks that the finding
// names the right object.
constexpr const char* kSite =
    "\"Level/Worksite/ConstructionSite\", component \"HouseConstructionManager\"";
constexpr const char* kZone2 = "\"Level/Worksite/ConstructionSite/Zone_2\"";

}  // namespace

TEST(SiteRules, EachBrokenPartIsNamedWithItsObjectAndField) {
    // The numbers in the expected texts follow the list index, not the object name. Objs[2] of
    // part(1) is reported as "piece 2" with the path Part_2/Piece_3. Dropping one of the three
    // zones leaves "2 zones for the 3 parts".
    const SiteCase cases[] = {
        {"a zone fewer than parts",
         [](SiteLevel3& s) { s.site().construction_RequiredMaterials.pop_back(); },
         "field \"construction_RequiredMaterials\": lists 2 zones for the 3 parts of the house"},
        {"a zone of another material",
         [](SiteLevel3& s) { s.zone(1).requiredMaterialType = RawMaterial::BrickRed; },
         "component \"Construction_RequiredMaterial\", field \"requiredMaterialType\": is "
         "BrickRed but part 1 (Level/Worksite/ConstructionSite/House/Part_2) is built of "
         "BrickPurple"},
        {"a quantity below the pieces", [](SiteLevel3& s) { s.zone(2).required_Mat_Quantity = 3; },
         "field \"required_Mat_Quantity\": is 3 for the 4 pieces of part 2"},
        {"a later zone shown at start", [](SiteLevel3& s) { s.zone(1).object().setActive(true); },
         "field \"active\": zone 1 starts shown"},
        {"a part without pieces", [](SiteLevel3& s) { s.part(0).Objs.clear(); },
         "\"Level/Worksite/ConstructionSite/House/Part_1\", component \"Building_Info\", field "
         "\"Objs\": lists no piece"},
        {"an ornament group without ornaments",
         [](SiteLevel3& s) { s.house().ornaments_Infos[1]->Objs.clear(); },
         "\"Level/Worksite/ConstructionSite/House/Ornaments_2\", component \"Ornaments_Info\", "
         "field \"Objs\": lists no ornament"},
        {"a piece shown at start",
         [](SiteLevel3& s) { s.part(1).Objs[2]->object().setActive(true); },
         "field \"Objs\": piece 2 (Level/Worksite/ConstructionSite/House/Part_2/Piece_3) starts "
         "shown"},
        {"an ornament shown at start",
         [](SiteLevel3& s) { s.house().ornaments_Infos[0]->Objs[0]->setActive(true); },
         "field \"Objs\": ornament 0 (Level/Worksite/ConstructionSite/House/Ornaments_1/Door) "
         "starts shown"},
        {"no house", [](SiteLevel3& s) { s.site().buildingManager = nullptr; },
         "field \"buildingManager\": names no house"},
        {"no camera point", [](SiteLevel3& s) { s.site().HouseCamTarget = nullptr; },
         "field \"HouseCamTarget\": names no object"},
    };
    for (const SiteCase& c : cases) {
        // Each case loads the level anew, since breakIt changes it for good and a second break
        // would mix its findings with the first.
        SiteLevel3 s;
        ASSERT_NE(s.scene, nullptr);
        // The report must be empty before the break. Otherwise a finding that was there already
        // could pass for the one the case expects.
        EXPECT_EQ(s.report(), "") << "shipped level, before: " << c.name;
        c.breakIt(s);
        const std::string out = s.report();
        // Looks for the text anywhere in the report, so further findings that follow from the same
        // break do not fail the case. The whole report is printed on failure.
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << ":\n" << out;
        EXPECT_NE(out.find("Level_03.scene.json: object "), std::string::npos) << c.name;
    }
    // The object the rule names: the manager for its lists, the zone for its own fields.
    SiteLevel3 s;
    // Most expected texts above start at the field and would match on any object. These two checks
    // pin down the object: a wrong list length belongs to the manager, a wrongly shown zone to
    // that zone itself.
    s.site().construction_RequiredMaterials.pop_back();
    EXPECT_NE(s.report().find(kSite), std::string::npos) << s.report();
    SiteLevel3 t;
    t.zone(1).object().setActive(true);
    EXPECT_NE(t.report().find(kZone2), std::string::npos) << t.report();
}
