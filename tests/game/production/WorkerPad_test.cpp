// The worker pad's generator and its hand-over to the player's worker line, on a small world.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/Prefab.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Log.h"
#include "game/player/WorkerReciever_In_Player.h"
#include "game/production/ProductionArea_Workers.h"

namespace {

// A world with one pad and one player, where the number of slots, the total to generate and the
// follow places are set separately. Each test makes a different one of them the smallest, and that
// one decides the result.
struct PadWorld {
    bh::World w;
    ProductionArea_Workers* pad = nullptr;
    WorkerReciever_In_Player* line = nullptr;
    bh::Collider* playerCollider = nullptr;

    PadWorld(int slots, int total, int followPlaces) {
        bh::Log::setLevel(bh::LogLevel::Error);
        bh::Object& level = w.createObject("Level");
        bh::Object& worker = w.createObject("WorkerTemplate", &level);
        worker.setPosition({50, 0, 50});
        bh::Object& padObj = w.createObject("Pad", &level);
        pad = padObj.addComponent<ProductionArea_Workers>();
        pad->ProductPrefeb = bh::Prefab::of(&worker);
        pad->TotalGenerationCapacity = total;
        bh::Object& machine = w.createObject("MachinePoint", &padObj);
        pad->MachinePoint = &machine;
        for (int i = 0; i < slots; ++i) {
            bh::Object& s = w.createObject("Slot", &padObj);
            s.localPosition = {static_cast<float>(i), 0, 2};
            // Slots start hidden, so an active slot means that the pad has shown a worker there.
            s.setActive(false);
            pad->Product.push_back(&s);
        }
        bh::Object& player = w.createObject("Player", &level);
        player.tag = "Player";
        playerCollider = player.addComponent<bh::SphereCollider>();
        line = player.addComponent<WorkerReciever_In_Player>();
        for (int i = 0; i < followPlaces; ++i)
            line->workers_In_Player.push_back(&w.createObject("Follow", &player));
    }
    // Counts from the slots' own active flags, which gives the tests a figure independent of the
    // pad's counter to compare it with.
    int shownSlots() const {
        int n = 0;
        for (auto& s : pad->Product) n += s->activeSelf() ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST(WorkerPad, ShowsTheFirstAfterItsTimerThenOneEveryFifteenHundredthsUpToTheTotal) {
    PadWorld p(5, 3, 6);
    const double dt = 0.01;
    double shown[3] = {-1, -1, -1};
    // The 400 frames cover 4 s, well past the last arrival at about 1.94 s, so the checks below
    // also show that the pad stops at 3 although it has 5 slots.
    for (int f = 0; f < 400; ++f) {
        p.w.tick(dt);
        // A negative entry means not seen yet, so the first frame in which the count passes i is
        // the one recorded.
        for (int i = 0; i < 3; ++i)
            if (shown[i] < 0 && p.pad->CurrentActive_Products > i) shown[i] = p.w.time().time;
    }
    EXPECT_EQ(p.pad->Currentgenerally, 3);
    EXPECT_EQ(p.pad->CurrentActive_Products, 3);
    EXPECT_EQ(p.shownSlots(), 3);
    // Launched at 1.5 s, 1.65 s and 1.8 s; each takes 0.14 s to its slot.
    EXPECT_NEAR(shown[0], 1.64, 0.021);
    // Arrivals are noticed only at frame ends, so the tolerance is two frames of 0.01 s plus a
    // little for rounding.
    EXPECT_NEAR(shown[1] - shown[0], 0.15, 0.021);
    EXPECT_NEAR(shown[2] - shown[1], 0.15, 0.021);
}

TEST(WorkerPad, LongFramesNeverSendTwoWorkersToOneSlotNorPassTheTotal) {
    PadWorld p(4, 6, 6);  // more workers asked for than the pad has slots
    // The first frame of 2 s already spans the 1.5 s timer and several intervals of 0.15 s. A pad
    // that launched without checking for a free slot would go past 4 here.
    for (double dt : {2.0, 0.5, 0.5, 3.0, 1.0, 1.0, 1.0, 1.0}) p.w.tick(dt);
    EXPECT_EQ(p.pad->Currentgenerally, 4);
    EXPECT_EQ(p.pad->CurrentActive_Products, 4);
    EXPECT_EQ(p.shownSlots(), 4);
}

TEST(WorkerPad, HandsOverOnlyWorkersThatExistIntoFollowPlacesThatExist) {
    PadWorld p(4, 3, 2);
    // Nothing made yet: nothing to hand over.
    p.line->Add_Worker_In_Player(*p.pad);
    EXPECT_EQ(p.line->curently_Worrker_In_Player, 0);
    for (int f = 0; f < 300; ++f) p.w.tick(0.01);
    ASSERT_EQ(p.pad->CurrentActive_Products, 3);
    // Five calls exceed both the 3 workers made and the 2 follow places; the smaller number, 2,
    // has to win.
    for (int k = 0; k < 5; ++k) p.line->Add_Worker_In_Player(*p.pad);
    EXPECT_EQ(p.line->curently_Worrker_In_Player, 2);
    EXPECT_EQ(p.line->workers().size(), 2u);
    // The pad's count stays; the line hid the slots at its own places.
    EXPECT_EQ(p.pad->CurrentActive_Products, 3);
    EXPECT_FALSE(p.pad->Product[0]->activeSelf());
    EXPECT_FALSE(p.pad->Product[1]->activeSelf());
    EXPECT_TRUE(p.pad->Product[2]->activeSelf());
    for (size_t i = 0; i < 2; ++i) {
        bh::Vec3 d = p.line->workers()[i]->position() - p.line->workers_In_Player[i]->position();
        EXPECT_LT(d.length(), 1e-4f);
    }
}

TEST(WorkerPad, PlayerOnThePadTakesWorkersAtTheAdjustedPace) {
    PadWorld p(4, 3, 6);
    for (int f = 0; f < 300; ++f) p.w.tick(0.01);
    ASSERT_EQ(p.pad->CurrentActive_Products, 3);
    // The stay step runs once per physics step (0.02 s); the first hand-over waits out 1 s.
    int steps = 0;
    // The limit of 100 steps ends the loop if no worker is ever handed over, and the step count
    // check then fails.
    while (p.line->curently_Worrker_In_Player == 0 && steps < 100) {
        // The stay step is called directly, without a tick, so the frame time must be set by hand;
        // the ticks above ran at 0.01 s.
        p.w.time().deltaTime = 0.02f;
        p.pad->OnTriggerStay(*p.playerCollider);
        ++steps;
    }
    EXPECT_NEAR(steps, 50, 1);
    // Eight steps of 0.02 s make 0.16 s, enough for one more hand-over but not for two, which
    // would need 0.30 s.
    for (int k = 0; k < 8; ++k) p.pad->OnTriggerStay(*p.playerCollider);
    EXPECT_EQ(p.line->curently_Worrker_In_Player, 2);  // 0.15 s between two
    // These 0.8 s would allow five more hand-overs, and there are 6 follow places, so it is the
    // pad's 3 workers that set the limit.
    for (int k = 0; k < 40; ++k) p.pad->OnTriggerStay(*p.playerCollider);
    EXPECT_EQ(p.line->curently_Worrker_In_Player, 3);  // all the pad has made
}
