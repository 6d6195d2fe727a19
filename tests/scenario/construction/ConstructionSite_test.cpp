// The construction site in a level: the site's template placed on level 3's street, bricks
// carried into its zones one part after the other until the house stands with its ornaments.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/Instantiate.h"
#include "game/construction/BuildingManager.h"
#include "game/construction/Building_Info.h"
#include "game/construction/Construction_RequiredMaterial.h"
#include "game/construction/HouseConstructionManager.h"
#include "game/construction/Ornaments_Info.h"
#include "tests/scenario/economy/EconomyScene.h"

namespace {

// Puts a construction site into a running level and plays brick deliveries against it. Each test
// calls build() first, since the site and house pointers are null until then; both point at
// objects the scene holds. Bricks come from a re-aimed tray, reach the player's stack, and leave
// it while the player stands in a zone. The tests then compare the stack, the zone's remaining
// count and the pieces shown on the house, so that a lost or doubled brick shows up as a mismatch.
class Site : public EconomyScene {
  protected:
    void build() {
        loadInGame(3);
        bh::Object* made = bh::instantiate(bh::Prefab("ConstructionSite"), &levelRoot()->object(),
                                           bh::Vec3{30, 0, -15}, bh::Quat::identity());
        ASSERT_NE(made, nullptr);
        site = made->getComponent<HouseConstructionManager>();
        house = site->buildingManager.get();
    }
    /// Cooker 1's tray made to hand out bricks of `kind`.
    ProductionArea_Base& bricks(RawMaterial kind) {
        // Prefab and kind change together so that the items made match what the tray claims to
        // hold. The tray keeps the new kind until the next call.
        ProductionArea_Base& t = *tray(1);
        t.ProductPrefeb = bh::Prefab(std::string("Item_") + toString(kind));
        t.rawMaterial = kind;
        return t;
    }
    // Zones and parts are numbered from 1 here, so zone 1 is element 0.
    Construction_RequiredMaterial& zoneOf(int k) const {
        return *site->construction_RequiredMaterials[static_cast<size_t>(k - 1)];
    }
    Building_Info& part(int k) const { return *house->building_Infos[static_cast<size_t>(k - 1)]; }
    int shownPieces() const {
        int n = 0;
        for (auto& p : house->building_Infos) n += p->shownCount();
        return n;
    }
    // Counts pieces whether shown or hidden, which gives the total that shownPieces() must reach.
    int pieces() const {
        int n = 0;
        for (auto& p : house->building_Infos) n += static_cast<int>(p->Objs.size());
        return n;
    }
    HouseConstructionManager* site = nullptr;
    BuildingManager* house = nullptr;
};

TEST_F(Site, AHouseRisesFromItsFirstBrickToItsLastOrnamentWithEveryBrickInOnePiece) {
    build();
    ASSERT_EQ(pieces(), 10);
    EXPECT_EQ(shownPieces(), 0);
    // Before the manager has wired the zones (1 s in) a stay transfers nothing.
    give(bricks(RawMaterial::BrickRed), 2);
    player().setPosition(zoneOf(1).object().position());
    runFor(0.5);
    EXPECT_EQ(stack()->curently_Product_In_Player, 2);
    // Stepping off keeps the two bricks in the stack while the site starts; they count toward zone
    // 1 below.
    away();
    ASSERT_TRUE(runUntil([&] { return site->started(); }, 2));
    for (int k = 2; k <= 3; ++k) EXPECT_FALSE(zoneOf(k).object().activeSelf()) << k;

    int carriedIn = 2;
    for (int k = 1; k <= 3; ++k) {
        Construction_RequiredMaterial& z = zoneOf(k);
        ASSERT_TRUE(z.object().activeSelf()) << "zone " << k;
        const int need = static_cast<int>(part(k).Objs.size());
        // Zone 1 wants 4 bricks and the player already holds 2, so only 2 more are given; later
        // zones get their full need.
        give(bricks(z.requiredMaterialType), need + (k == 1 ? -2 : 0));
        carriedIn += need + (k == 1 ? -2 : 0);
        // Something else carried stays with the player.
        player().setPosition(z.object().position());
        ASSERT_TRUE(runUntil([&] { return z.required_Mat_Quantity == 0; }, 5)) << "zone " << k;
        EXPECT_EQ(part(k).shownCount(), need) << "part " << k;
        EXPECT_EQ(z.Req_Mat_Text->text, "0");
        runFor(0.5);
        EXPECT_EQ(stack()->curently_Product_In_Player, 0) << "zone " << k;
        // Only a zone with a successor hides and moves the step on, so zone 3 is left out.
        if (k < 3) {
            EXPECT_FALSE(z.object().activeSelf()) << "zone " << k << " stays after its part";
            EXPECT_EQ(house->CurrentBuildingStep, k);
        }
        away();
        frame();
    }
    EXPECT_EQ(carriedIn, pieces());
    EXPECT_EQ(shownPieces(), pieces());
    ASSERT_TRUE(runUntil([&] { return !house->IsOrnamentBuilding; }, 1));
    EXPECT_EQ(house->ornaments_Infos[0]->shownCount(), 2);
    // A piece can count as shown while its brick is still flying, so placedCount() is read only
    // after the flights end.
    ASSERT_TRUE(runUntil([&] { return site->inFlight() == 0; }, 1));
    EXPECT_EQ(site->placedCount(), pieces());
}

TEST_F(Site, OtherItemsStayInTheStackAndTheZoneKeepsItsCount) {
    build();
    ASSERT_TRUE(runUntil([&] { return site->started(); }, 2));
    give(*trayFor(RawMaterial::Burger), 2);
    Construction_RequiredMaterial& z = zoneOf(1);
    player().setPosition(z.object().position());
    // Longer than the one second of stay before a first transfer, so the unchanged counts mean
    // refusal, not waiting.
    runFor(1.5);
    EXPECT_TRUE(z.playerInside());
    EXPECT_EQ(stack()->curently_Product_In_Player, 2);
    EXPECT_EQ(z.required_Mat_Quantity, 4);
    EXPECT_EQ(part(1).shownCount(), 0);
    // Hidden with the player inside, the zone lets him go.
    z.Deactivate();
    EXPECT_FALSE(z.playerInside());
}

TEST_F(Site, AnEmptyHouseAndEmptyGroupsAreSkipped) {
    build();
    // With both lists empty, starting either stage must leave its busy flag false, or a wait for
    // the stage to finish would never end.
    house->building_Infos.clear();
    house->ornaments_Infos.clear();
    house->startBuilding();
    house->startOrnamentBuilding();
    runFor(0.1);
    EXPECT_FALSE(house->IsBuilding);
    EXPECT_FALSE(house->IsOrnamentBuilding);
    EXPECT_EQ(house->CurrentBuildingInfo(), nullptr);
}

}  // namespace
