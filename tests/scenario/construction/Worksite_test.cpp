// Level 3's construction site as the player meets it in the game scene: the brick cookers bought
// on their pads and fed with boxes from the pile, bricks carried from their trays into the zones
// until the house stands with its ornaments; the camera turning to the house and back; the
// brick sign; the refill zone fed by the box truck; old progress files of level 3.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "game/construction/BuildingManager.h"
#include "game/construction/Building_Info.h"
#include "game/construction/Construction_RefillBoxInventory.h"
#include "game/construction/Construction_RequiredMaterial.h"
#include "game/construction/HouseConstructionManager.h"
#include "game/construction/Ornaments_Info.h"
#include "game/construction/RequiredBrickActivator.h"
#include "game/core/ChangeCamTarget.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/scenario/progression/ProgressionScene.h"

namespace {

class Worksite : public ProgressionScene {
  protected:
    std::string brick(int k) const { return "Worksite/BrickCooker_" + std::to_string(k); }
    UnlockedParameters_Cooker& brickCooker(int k) const {
        return at<UnlockedParameters_Cooker>(brick(k));
    }
    NewUnlockSystem& brickPad(int k) const {
        return at<NewUnlockSystem>("Worksite/BrickCookerPad_" + std::to_string(k));
    }
    ProductionArea_Bricks& brickTray(int k) const {
        return at<ProductionArea_Bricks>(brick(k) + "/Tray");
    }
    DropArea_Boxes& brickDrop(int k) const { return at<DropArea_Boxes>(brick(k) + "/DropArea"); }
    HouseConstructionManager& site() const {
        return at<HouseConstructionManager>("Worksite/ConstructionSite");
    }
    BuildingManager& house() const { return *site().buildingManager; }
    Construction_RequiredMaterial& zone(int k) const {
        return *site().construction_RequiredMaterials[static_cast<size_t>(k - 1)];
    }
    Building_Info& part(int k) const { return *house().building_Infos[static_cast<size_t>(k - 1)]; }
    /// The brick cooker making `kind`.
    int cookerOf(RawMaterial kind) const { return kind == RawMaterial::BrickRed ? 1 : 2; }

    bh::Object& camTarget() const {
        return ReferenceManager::Instance()->changeCamTarget->object();
    }
    bh::Object& camHome() const {
        return *ReferenceManager::Instance()->changeCamTarget->PlayerCamTarget;
    }
    bool camOnPlayer() const {
        return camTarget().parent() == &camHome() && camTarget().localPosition.length() < 0.01f;
    }
    bool camOnHouse() const {
        return camTarget().parent() != &camHome() &&
               (camTarget().position() - site().HouseCamTarget->position()).length() < 0.01f;
    }

    void buy(int k) {
        setCash(500);
        ASSERT_TRUE(payUntil(
            brickPad(k), [&] { return brickCooker(k).AreaStatus == Status::Unlocked; }, 20))
            << "brick cooker " << k;
        runFor(1);
    }
    /// `n` boxes (up to what the player carries) from the pile into brick cooker k, and waits for
    /// them to come out as bricks on its tray.
    void makeBricks(int k, int n) {
        ProductionArea_Bricks& tray = brickTray(k);
        const int before = tray.CurrentActive_Products;
        restore(*pile(), n);
        stand(*pile());
        ASSERT_TRUE(runUntil([&] { return carried(RawMaterial::Box) == n; }, 10));
        stand(brickDrop(k));
        ASSERT_TRUE(runUntil([&] { return carried(RawMaterial::Box) == 0; }, 10));
        away();
        ASSERT_TRUE(runUntil([&] { return tray.CurrentActive_Products == before + n; }, 30))
            << tray.CurrentActive_Products;
    }
    /// Takes the bricks of tray k and stands in zone z until the player has none of its kind
    /// left; returns how many left the stack there.
    int bringBricks(int k, int z) {
        ProductionArea_Bricks& tray = brickTray(k);
        const int n = std::min(tray.CurrentActive_Products, stack()->CurrentRecievingCapacity);
        stand(tray);
        EXPECT_TRUE(runUntil([&] { return carried(tray.rawMaterial) == n; }, 10));
        const int before = stack()->curently_Product_In_Player;
        player().setPosition(zone(z).object().position());
        EXPECT_TRUE(runUntil([&] { return carried(tray.rawMaterial) == 0; }, 10));
        return before - stack()->curently_Product_In_Player;
    }
    int piecesShown() const {
        int n = 0;
        for (auto& p : house().building_Infos) n += p->shownCount();
        return n;
    }
    int pieces() const {
        int n = 0;
        for (auto& p : house().building_Infos) n += static_cast<int>(p->Objs.size());
        return n;
    }
    /// Bricks the trays have made: on them now and taken from them.
    int bricksMade() const {
        int n = 0;
        for (int k = 1; k <= 2; ++k)
            n += brickTray(k).CurrentActive_Products + brickTray(k).CurrentPickedByPlayer;
        return n;
    }
};

}  // namespace

TEST_F(Worksite, AHouseRisesFromItsFirstBrickToItsLastOrnamentWithEveryBrickConserved) {
    start(3);
    ASSERT_TRUE(site().started());
    ASSERT_EQ(pieces(), 20);
    EXPECT_EQ(piecesShown(), 0);
    EXPECT_EQ(brickCooker(1).AreaStatus, Status::Locked);
    buy(1);
    buy(2);
    ASSERT_TRUE(camOnPlayer());

    int carriedIn = 0;
    for (int z = 1; z <= 3; ++z) {
        ASSERT_TRUE(zone(z).object().activeSelf()) << "zone " << z;
        for (int k = 1; k <= 3; ++k)
            if (k != z) {
                EXPECT_FALSE(zone(k).object().activeSelf()) << z << " " << k;
            }
        const int cooker = cookerOf(zone(z).requiredMaterialType);
        for (int left = zone(z).required_Mat_Quantity; left > 0;) {
            const int n = std::min(left, 5);
            makeBricks(cooker, n);
            const int shownBefore = part(z).shownCount();
            const int placedBefore = site().placedCount();
            const int in = bringBricks(cooker, z);
            EXPECT_EQ(in, n);
            carriedIn += in;
            left -= in;
            // Each brick that left the stack flew onto the house and shows one more piece.
            ASSERT_TRUE(runUntil([&] { return site().inFlight() == 0; }, 2));
            EXPECT_EQ(site().placedCount() - placedBefore, n) << "zone " << z;
            EXPECT_EQ(part(z).shownCount() - shownBefore, n) << "zone " << z;
            EXPECT_EQ(zone(z).required_Mat_Quantity, left);
            EXPECT_EQ(zone(z).Req_Mat_Text->text, std::to_string(left));
            if (left > 0) {
                // Still open: the camera is on the house until the player steps off.
                EXPECT_TRUE(camOnHouse()) << "zone " << z;
                away();
                runFor(1.1);
                EXPECT_TRUE(camOnPlayer()) << "zone " << z;
            } else if (z < 3) {
                // The zone hid with the player in it and gave the camera back.
                EXPECT_FALSE(zone(z).object().activeSelf()) << "zone " << z;
                EXPECT_FALSE(zone(z).playerInside());
                runFor(1.1);
                EXPECT_TRUE(camOnPlayer()) << "zone " << z;
                away();
            } else {
                // The last zone stays, with the camera on the finished house until he leaves.
                EXPECT_TRUE(zone(z).object().activeSelf());
                EXPECT_TRUE(camOnHouse());
                away();
                runFor(1.1);
                EXPECT_TRUE(camOnPlayer());
            }
        }
        EXPECT_EQ(part(z).shownCount(), static_cast<int>(part(z).Objs.size()));
        if (z < 3) {
            EXPECT_EQ(house().CurrentBuildingStep, z);
        }
        frame();
    }
    // The last zone stays; the ornaments come in by themselves, one per physics step.
    EXPECT_TRUE(zone(3).object().activeSelf());
    ASSERT_TRUE(runUntil([&] { return !house().IsOrnamentBuilding; }, 1));
    for (auto& g : house().ornaments_Infos)
        EXPECT_EQ(g->shownCount(), static_cast<int>(g->Objs.size()));

    // Made, carried, flown, shown: each brick is one piece.
    EXPECT_EQ(bricksMade(), pieces());
    EXPECT_EQ(carriedIn, pieces());
    EXPECT_EQ(site().placedCount(), pieces());
    EXPECT_EQ(piecesShown(), pieces());
    EXPECT_EQ(stack()->curently_Product_In_Player, 0);
    EXPECT_EQ(brickTray(1).CurrentActive_Products + brickTray(2).CurrentActive_Products, 0);
}

TEST_F(Worksite, TransfersWaitForTheSiteAndTheCameraFollowsThePlayerInAndOut) {
    openInGame(3);
    frame();
    // Within the site's first second nothing is placed, and the stay is not counted.
    player().setPosition(zone(1).object().position());
    give(brickTray(1), 3);
    runFor(0.4);
    ASSERT_FALSE(site().started());
    EXPECT_EQ(carried(RawMaterial::BrickRed), 3);
    EXPECT_EQ(zone(1).t_For_Prod_in_Player, 1.0f);
    ASSERT_TRUE(runUntil([&] { return site().started(); }, 1));
    // Once started, the first brick goes after a full second of stay; the camera, which had
    // no house to turn to before, has turned to it by then.
    runFor(0.9);
    EXPECT_EQ(carried(RawMaterial::BrickRed), 3);
    ASSERT_TRUE(runUntil([&] { return carried(RawMaterial::BrickRed) == 0; }, 0.25));
    runFor(0.1);
    EXPECT_TRUE(camOnHouse());
    away();
    runFor(1.1);
    ASSERT_TRUE(camOnPlayer());

    // In and out within the turn: from the step off, the target only closes in on the player.
    player().setPosition(zone(1).object().position());
    runFor(0.4);
    away();
    frame();
    float last = camTarget().localPosition.length();
    for (int i = 0; i < 60; ++i) {
        frame();
        const float now = camTarget().localPosition.length();
        EXPECT_LE(now, last + 1e-4f) << "frame " << i;
        last = now;
    }
    EXPECT_TRUE(camOnPlayer());
}

TEST_F(Worksite, TheBrickSignShowsOneKindAtATime) {
    start(3);
    RequiredBrickActivator& sign =
        at<RequiredBrickActivator>("Worksite/ConstructionSite/BrickSign");
    bh::Object& red = *find("Worksite/ConstructionSite/BrickSign/BrickRed");
    bh::Object& purple = *find("Worksite/ConstructionSite/BrickSign/BrickPurple");
    ASSERT_TRUE(sign.IsDicIni);
    EXPECT_EQ(sign.Dic_allProducts.size(), 2u);
    const struct {
        RawMaterial ask;
        bool red, purple;
    } steps[] = {
        {RawMaterial::BrickPurple, false, true},
        {RawMaterial::BrickPurple, false, true},
        {RawMaterial::Burger, false, false},  // not on the sign: the shown one goes, none comes
        {RawMaterial::BrickRed, true, false},
    };
    for (const auto& s : steps) {
        sign.ActivateBrick(s.ask);
        EXPECT_EQ(sign.CurrSelected, s.ask);
        EXPECT_EQ(red.activeSelf(), s.red) << toString(s.ask);
        EXPECT_EQ(purple.activeSelf(), s.purple) << toString(s.ask);
    }
    // The map is built once: a later entry does not rebuild it; a kind listed twice keeps the
    // first entry.
    sign.allProducts.push_back({RawMaterial::BrickRed, &purple});
    sign.Ini_Dic();
    EXPECT_EQ(sign.Dic_allProducts.at(RawMaterial::BrickRed).Brick.get(), &red);
    sign.IsDicIni = false;
    sign.Ini_Dic();
    EXPECT_EQ(sign.Dic_allProducts.at(RawMaterial::BrickRed).Brick.get(), &red);
}

TEST_F(Worksite, ARefillZoneTakesEachBoxItHandsAndSendsAnEmptyTruckBackOnce) {
    start(3);
    buy(1);
    // A refill zone where the box truck stands, feeding brick cooker 1's drop area.
    ProductReciever_Truck& load = *load_();
    load.object().setActive(true);
    // Parked in the zone: sent back to reload, it has nowhere to go.
    TruckMovement& mover = *load.object().getComponent<TruckMovement>();
    mover.setEnabled(false);
    mover.TruckPos_A = nullptr;
    auto* body = load.object().addComponent<bh::BoxCollider>();
    body->size = bh::Vec3{2, 2, 4};
    bh::Object& zoneObj = world->createObject("RefillZone", &site().object());
    zoneObj.setPosition(load.object().position());
    auto* trigger = zoneObj.addComponent<bh::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = bh::Vec3{4, 2, 6};
    auto* refill = zoneObj.addComponent<Construction_RefillBoxInventory>();
    refill->productionArea_Base = &brickDrop(1);
    refill->SetMaterialsInfo(site());
    const int boxes = load.curently_Product_In_Player;
    ASSERT_EQ(boxes, 10);

    DropArea_Boxes& row = brickDrop(1);
    ProductionArea_Bricks& tray = brickTray(1);
    auto accounted = [&] {
        return row.CurrentActive_Products + row.arrivingCount() + row.boxesInLine() +
               tray.CurrentActive_Products + tray.CurrentPickedByPlayer;
    };
    int most = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            // Every box handed is one fewer in the truck and one more at the cooker, never past
            // the row's places.
            EXPECT_EQ(refill->handedCount(), boxes - load.curently_Product_In_Player);
            EXPECT_EQ(accounted(), refill->handedCount());
            most = std::max(most, row.CurrentActive_Products + row.arrivingCount());
            return load.curently_Product_In_Player == 0;
        },
        60));
    EXPECT_LE(most, row.capacity());
    EXPECT_EQ(refill->handedCount(), boxes);
    // Empty in the zone for two seconds more: sent back once, not at every transfer step.
    runFor(2);
    EXPECT_EQ(refill->reloadsAsked(), 1);
    // Loaded again, it fills the row's free places and keeps the rest while the tray is full.
    load.ActivateBoxesAgainInTruck();
    ASSERT_TRUE(runUntil(
        [&] {
            return tray.CurrentActive_Products == tray.capacity() &&
                   row.CurrentActive_Products == row.capacity();
        },
        60));
    runFor(1);
    EXPECT_EQ(refill->handedCount(), 2 * boxes - load.curently_Product_In_Player);
    EXPECT_GT(load.curently_Product_In_Player, 0);
    EXPECT_EQ(accounted(), refill->handedCount());
    EXPECT_EQ(refill->reloadsAsked(), 1);
}

TEST_F(Worksite, OldProgressFilesOfLevelThreeKeepTheirMeaning) {
    // Files as level 3 wrote them before it had a construction site: its records end with the
    // staff's areas and the cookers' ladders. Cooker 2 bought, waiter 1 hired, tray 1 upgraded.
    bhtest::TempFolder dir;
    bh::PlayerPrefs::open(dir.path());
    start(3);
    auto& h = *LevelDataHolder_ForDatabase::Instance();
    const size_t areas = h.unlockedParameters_Bases_of_Level.size(),
                 ladders = h.productionArea_Upgrades.size();
    ASSERT_EQ(areas, 12u);
    ASSERT_EQ(ladders, 11u);
    nlohmann::json unlock =
        nlohmann::json::parse(h.fileText(LevelDataHolder_ForDatabase::Kind::Unlock));
    nlohmann::json upgrade =
        nlohmann::json::parse(h.fileText(LevelDataHolder_ForDatabase::Kind::Upgrade));
    world.reset();
    unlock["Items"].erase(unlock["Items"].begin() + 10, unlock["Items"].end());
    upgrade["Items"].erase(upgrade["Items"].begin() + 7, upgrade["Items"].end());
    for (int i : {5, 7}) {  // Cooker_2, Waiter_1
        unlock["Items"][i]["areaStatus"] = 1;
        unlock["Items"][i]["Area_Unlock_Cost"] = 0;
        unlock["Items"][i]["isUnlockedOnce"] = true;
    }
    upgrade["Items"][2]["Current_UpgradeLevel"] = 1;  // cooker 1's tray
    dir.write("AreaStatusFile_Unlock_2.json", unlock.dump());
    dir.write("AreaStatusFile_Upgrade_2.json", upgrade.dump());

    start(3);
    EXPECT_EQ(cooker(2).AreaStatus, Status::Unlocked);
    EXPECT_EQ(at<UnlockedParameters_Base>("Staff/WaiterArea_1").AreaStatus, Status::Unlocked);
    EXPECT_EQ(at<UnlockedParameters_Base>("Staff/WaiterArea_2").AreaStatus, Status::Locked);
    EXPECT_EQ(trayLadder(1).Current_UpgradeLevel, 1);
    // The site's cookers, which the old files do not name, are as the level has them.
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(brickCooker(k).AreaStatus, Status::Locked) << k;
        EXPECT_EQ(brickPad(k).CurrentCost, brickCooker(k).Area_Unlock_Cost) << k;
        EXPECT_TRUE(brickPad(k).object().activeInHierarchy()) << k;
    }
    // Bought, brick cooker 1 is the eleventh record and stays bought over a restart.
    buy(1);
    world.reset();
    start(3);
    EXPECT_EQ(brickCooker(1).AreaStatus, Status::Unlocked);
    EXPECT_EQ(brickCooker(2).AreaStatus, Status::Locked);
    EXPECT_EQ(cooker(2).AreaStatus, Status::Unlocked);
    nlohmann::json now = nlohmann::json::parse(dir.read("AreaStatusFile_Unlock_2.json"));
    ASSERT_EQ(now["Items"].size(), areas);
    EXPECT_EQ(now["Items"][10]["unlockedParameters_Base"], "Level/Worksite/BrickCooker_1");
    world.reset();
    bh::PlayerPrefs::close();
}
