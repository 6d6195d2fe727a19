// The presentation helpers: rollers, belts, canvases that face the view, the asset review and
// the capture tool's request to the front end.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/platform/ScreenCapture.h"
#include "game/core/Assestreview_Helper.h"
#include "game/core/Cobbleway_MaterialOffset_Modifier.h"
#include "game/core/Cobbleway_RollerRotation.h"
#include "game/core/CookerBelt_Rotation.h"
#include "game/core/ReferenceManager.h"
#include "game/core/RollerRotation.h"
#include "game/core/UI_LookRotation.h"
#include "game/core/screenshot.h"

namespace {

// A fixed step keeps the expected angles and offsets computable by hand: sixty ticks make one
// second.
constexpr float kFrame = 1.0f / 60.0f;

// For unit quaternions the absolute dot product is the cosine of half the angle between the two
// turns, so 0.9999 lets them differ by about 1.6 degrees. The absolute value is needed because q
// and -q describe the same turn.
bool sameTurn(bh::Quat a, bh::Quat b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return d > 0.9999f;
}

}  // namespace

TEST(Presentation, RollersTurnAboutEverySetAxisEachFrame) {
    struct Case {
        bool x, y, z;
    };
    const Case cases[] = {
        {true, false, false}, {false, true, false}, {true, false, true}, {true, true, true}};
    for (const Case& c : cases) {
        // Each case gets its own world, so turns from one case do not add to the next.
        bh::Context context;
        bh::World w(context);
        bh::Object& a = w.createObject("Roller");
        bh::Object& b = w.createObject("CobblewayRoller");
        auto* r = a.addComponent<RollerRotation>();
        // Both roller components get the same settings but sit on separate objects; on one object
        // their turns would add up in a single localRotation.
        auto* q = b.addComponent<Cobbleway::RollerRotation>();
        r->X_Rotation = q->X_Rotation = c.x;
        r->Y_Rotation = q->Y_Rotation = c.y;
        r->Z_Rotation = q->Z_Rotation = c.z;
        r->speed = q->speed = 90;
        for (int i = 0; i < 60; ++i) w.tick(kFrame);
        // Sixty frames of x, then y, then z turns at 1.5 degrees each.
        bh::Quat expected;
        // 90 degrees a second over a sixtieth of a second gives 1.5 degrees, so a single-axis case
        // ends at 90 degrees.
        const float step = 90.0f * kFrame;
        for (int i = 0; i < 60; ++i) {
            // Multiplying on the right turns about the object's own, already turned axes.
            // Quaternion products do not commute, so the x, y, z order must match the rollers'
            // order once more than one axis is set.
            if (c.x) expected = expected * bh::Quat::angleAxis(step, {1, 0, 0});
            if (c.y) expected = expected * bh::Quat::angleAxis(step, {0, 1, 0});
            if (c.z) expected = expected * bh::Quat::angleAxis(step, {0, 0, 1});
        }
        EXPECT_TRUE(sameTurn(a.localRotation, expected)) << c.x << c.y << c.z;
        EXPECT_TRUE(sameTurn(b.localRotation, expected)) << c.x << c.y << c.z;
        // Guards against a roller that stands still. A quarter turn has a dot product of about
        // 0.71 with the identity, far below the limit in sameTurn.
        EXPECT_FALSE(sameTurn(a.localRotation, bh::Quat()));
    }
}

TEST(Presentation, BeltsScrollAlongTheirAxisAndYWinsOverX) {
    bh::Context context;
    bh::World w(context);
    bh::Object& o = w.createObject("Belt");
    auto* belt = o.addComponent<CookerBelt_Rotation>();
    // Sharing an object with the belt is harmless here, as each component is checked through its
    // own MainTexOffset.
    auto* both = o.addComponent<Cobbleway::MaterialOffset_Modifier>();
    auto* onlyX = w.createObject("Road").addComponent<Cobbleway::MaterialOffset_Modifier>();
    belt->RotationSpeed = both->RotationSpeed = onlyX->RotationSpeed = 2;
    both->X_Offset = both->Y_Offset = true;
    onlyX->X_Offset = true;
    for (int i = 0; i < 61; ++i) w.tick(kFrame);
    // The offset should be minus time times speed: after 61 ticks the clock is near 1.017 s, which
    // gives about -2.03. The tolerance of 0.05 leaves room for one frame of lag, which is 2/60 or
    // about 0.033.
    const float t = static_cast<float>(w.time().time) * 2;
    EXPECT_NEAR(belt->MainTexOffset.x, 0, 1e-6);
    EXPECT_NEAR(belt->MainTexOffset.y, -t, 0.05);
    // Without this bound a stopped clock would pass, because offset and expectation would both be
    // zero. It also fails an offset wrapped into the range of a single tile.
    EXPECT_LT(belt->MainTexOffset.y, -1.5f);
    EXPECT_NEAR(both->MainTexOffset.x, 0, 1e-6);
    EXPECT_NEAR(both->MainTexOffset.y, -t, 0.05);
    EXPECT_NEAR(onlyX->MainTexOffset.x, -t, 0.05);
    EXPECT_NEAR(onlyX->MainTexOffset.y, 0, 1e-6);
}

TEST(Presentation, ACanvasKeepsItsFrontTowardTheViewAsTheCameraMoves) {
    bh::Context context;
    bh::World w(context);
    bh::Object& view = w.createObject("View");
    auto* refs = w.createObject("References").addComponent<ReferenceManager>();
    // The canvas is given no view of its own in this test; the reference manager is where the
    // target is set.
    refs->LookCamTarget = &view;
    bh::Object& canvas = w.createObject("Canvas");
    // Off the origin on purpose, so that the direction from the canvas to the view differs from
    // the view's position. For the spot {10, 5, 4} it is {7, 4, 0}.
    canvas.setPosition({3, 1, 4});
    canvas.addComponent<UI_LookRotation>();
    const bh::Vec3 spots[] = {{0, 10, -10}, {10, 5, 4}, {-6, 8, 12}};
    for (bh::Vec3 spot : spots) {
        view.setPosition(spot);
        w.tick(kFrame);
        // The canvas's front (-z, as a quad faces) points at the view.
        bh::Vec3 front = canvas.rotation() * bh::Vec3{0, 0, -1};
        bh::Vec3 toView = spot - canvas.position();
        toView = toView * (1.0f / toView.length());
        // Both vectors have unit length, so their dot product is the cosine of the angle between
        // them; 0.999 allows about 2.6 degrees.
        EXPECT_GT(front.x * toView.x + front.y * toView.y + front.z * toView.z, 0.999f)
            << spot.x << "," << spot.y << "," << spot.z;
    }
}

TEST(Presentation, AWorldCanvasUnderAParentFacesTheViewAfterEveryKindOfMove) {
    // The turn is kept while nothing it depends on moved: each of these must bring it back.
    bh::Context context;
    bh::World w(context);
    bh::Object& view = w.createObject("View");
    view.setPosition({0, 10, -10});
    w.createObject("References").addComponent<ReferenceManager>()->LookCamTarget = &view;
    bh::Object& pad = w.createObject("Pad");
    bh::Object& canvas = w.createObject("Canvas", &pad);
    canvas.localPosition = {1, 2, 0};
    canvas.addComponent<UI_LookRotation>();
    // The moves run in order on the same world and their effects add up. The first empty one
    // checks the initial turn, the last one that the turn holds through a frame in which nothing
    // moved.
    const std::function<void()> moves[] = {
        [] {},
        [&] {
            view.setPosition({8, 3, 2});
        },
        [&] {
            canvas.localPosition = {-2, 1, 5};
        },
        [&] {
            // Turning the parent swings the canvas around it and also changes its world rotation,
            // though none of the canvas's local values change.
            pad.localRotation = bh::Quat::euler({0, 70, 0});
        },
        [&] {
            pad.localPosition = {4, 0, -3};
        },
        [&] {
            // Neither the view nor the canvas's position changes here, so only the canvas's own
            // rotation shows that the turn was disturbed.
            canvas.localRotation = bh::Quat::euler({30, 0, 0});
        },
        [] {},
    };
    int k = 0;
    for (const auto& move : moves) {
        move();
        w.tick(kFrame);
        const bh::Vec3 front = canvas.rotation() * bh::Vec3{0, 0, -1};
        bh::Vec3 toView = view.position() - canvas.position();
        toView = toView * (1.0f / toView.length());
        EXPECT_GT(front.x * toView.x + front.y * toView.y + front.z * toView.z, 0.999f)
            << "move " << k;
        ++k;
    }
}

TEST(Presentation, TheReviewShowsOneChildAtATimeAndWraps) {
    bh::Context context;
    bh::World w(context);
    bh::Object& root = w.createObject("Review");
    // Three children are the fewest that tell a step forward from a step back: from 0 they lead to
    // 1 and 2.
    for (int i = 0; i < 3; ++i) w.createObject("Asset" + std::to_string(i), &root);
    auto* review = root.addComponent<Assestreview_Helper>();
    struct Move {
        bool next;
        int shown;
    };
    // Forward from 0 the index goes 1, 2 and wraps to 0; backward it wraps to 2 and then goes 1,
    // 0. Each row relies on the index left by the row before.
    const Move moves[] = {{true, 1}, {true, 2}, {true, 0}, {false, 2}, {false, 1}, {false, 0}};
    for (const Move& m : moves) {
        m.next ? review->ShowNextAsset() : review->ShowpreviousAsset();
        EXPECT_EQ(review->index, m.shown);
        // Comparing each child's state with i == shown checks both that the chosen one is on and
        // that the others are off. No tick runs in between, so the switch must happen inside the
        // call itself.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(root.children()[i]->activeSelf(), i == m.shown);
    }
}

TEST(Presentation, TheCaptureToolAsksTheFrontEndForATwiceSizedShotOnce) {
    bh::Context context;
    bh::World w(context);
    auto* tool = w.createObject("Capture").addComponent<screenshot>();
    (void)bh::ScreenCapture::take();
    // The capture request is reached through static calls and can outlive a world, so the take
    // above first drops one left by an earlier test. This frame then shows that an unset flag asks
    // for nothing.
    w.tick(kFrame);
    EXPECT_FALSE(bh::ScreenCapture::pending());
    tool->TakeAShot = true;
    w.tick(kFrame);
    // The tool must clear its own flag, or it would ask for another shot on the next frame.
    EXPECT_FALSE(tool->TakeAShot);
    auto shot = bh::ScreenCapture::take();
    ASSERT_TRUE(shot.has_value());
    // Searching backward from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(shot->filename.rfind("shot_", 0), 0u);
    EXPECT_EQ(shot->filename.substr(shot->filename.size() - 4), ".png");
    EXPECT_EQ(shot->superSize, 2);
    EXPECT_FALSE(bh::ScreenCapture::take().has_value()) << "taken once";
    EXPECT_EQ(screenshot::fileName(12.5), "shot_12.5.png");
}
