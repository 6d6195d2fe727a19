// What the driver's `carried` and `station` commands answer, on the level 1 scene.
#include "app/CarryCommands.h"
#include "tests/scenario/carry/CarryScene.h"

using DriverJson = CarryScene;

TEST_F(DriverJson, CarriedStackAndStationsReadBack) {
    load(1);
    parkTruck();
    // One box and two burgers make exactly three items, so a capacity of 3 puts the stack right at
    // its limit, where both "full" and the MAX label have to show.
    stack()->CurrentRecievingCapacity = 3;
    give(*pile(), 1);
    give(*tray(), 2);
    frame();
    nlohmann::json c = app::carriedStackJson(*stack());
    EXPECT_EQ(c["count"], 3);
    EXPECT_EQ(c["capacity"], 3);
    EXPECT_EQ(c["full"], true);
    EXPECT_EQ(c["items"], (nlohmann::json{"Box", "Burger", "Burger"}));
    EXPECT_EQ(c["inFlight"], 0);
    EXPECT_EQ(c["label"], "MAX");

    // No frame runs between this restore and the JSON read, so the cooker gets no time to take a
    // box and the count is still 2.
    restore(*drop(), 2);
    nlohmann::json d = app::stationJson(drop()->object());
    EXPECT_EQ(d["type"], "DropArea_Boxes");
    EXPECT_EQ(d["kind"], "Box");
    EXPECT_EQ(d["count"], 2);
    EXPECT_EQ(d["capacity"], orderOf(*drop()).Max_Capacity_of_Products);
    EXPECT_EQ(d["gates"]["unload"], true);
    EXPECT_EQ(d["gates"]["player"], true);

    nlohmann::json t = app::stationJson(truck()->object());
    EXPECT_EQ(t["type"], "TruckMovement");
    EXPECT_EQ(t["boxes"], 10);
    // An object that is not a station answers JSON null.
    EXPECT_TRUE(app::stationJson(player()).is_null());
}
