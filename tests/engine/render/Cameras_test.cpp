// The camera rig: which virtual camera is live, blends between them, the state-driven rig, and
// the follow camera.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/StateDrivenCamera.h"
#include "engine/render/VirtualCamera.h"

namespace {

// Drives whole worlds tick by tick and reads where the main camera ends up. The local CameraRig is
// a fixture that builds a world with one tagged camera; rig() returns the engine's bh::CameraRig,
// which picks a live virtual camera on a tick and moves the real one. Positions are read after a
// tick, because changes to priorities, targets or animator states show up there. Each test starts
// with a tick that cuts to the first view, so later changes are the ones that can blend.
constexpr double kDt = 1.0 / 60.0;

struct CameraRig {
    bh::World world;
    bh::Object* camera = nullptr;

    CameraRig() {
        world.beginConstruction();
        camera = &world.createObject("Main Camera");
        camera->tag = "MainCamera";
        camera->addComponent<bh::Camera>()->defaultBlend = 0.5f;
        world.endConstruction(camera);
    }
    // Sets the fields before endConstruction, so they are in place when construction finishes.
    // Zero damping makes the camera reach its place in one tick, which lets tests compare
    // positions exactly.
    bh::VirtualCamera* vcam(const std::string& name, bh::Vec3 at, int priority,
                            bh::Object* parent = nullptr) {
        world.beginConstruction();
        bh::Object& o = world.createObject(name, parent);
        o.setPosition(at);
        auto* v = o.addComponent<bh::VirtualCamera>();
        v->priority = priority;
        v->damping = 0;
        world.endConstruction(&o);
        return v;
    }
    bh::CameraRig& rig() { return world.system<bh::CameraRig>(); }
    bh::Vec3 eye() const { return camera->position(); }
};

}  // namespace

TEST(CameraRig, TheHighestPriorityActiveCameraIsLiveAndTiesGoToTheLastActivated) {
    CameraRig r;
    auto* low = r.vcam("Low", {0, 1, 0}, 5);
    auto* high = r.vcam("High", {0, 2, 0}, 20);
    auto* twin = r.vcam("Twin", {0, 3, 0}, 20);
    r.world.tick(kDt);
    EXPECT_EQ(r.rig().liveCamera(), twin);
    EXPECT_EQ(r.eye(), (bh::Vec3{0, 3, 0})) << "the first frame cuts, it does not blend";
    twin->object().setActive(false);
    r.world.tick(kDt);
    EXPECT_EQ(r.rig().liveCamera(), high);
    // Both go off and come back with `twin` first, so `high` is now the later activation and wins
    // the tie at priority 20, reversing the first result.
    high->object().setActive(false);
    twin->object().setActive(true);  // activated again: it is the newest of its priority
    high->object().setActive(true);
    r.world.tick(kDt);
    EXPECT_EQ(r.rig().liveCamera(), high);
    (void)low;
}

TEST(CameraRig, AChangeOfLiveCameraBlendsOverTheDefaultBlendTime) {
    CameraRig r;
    r.vcam("A", {0, 0, 0}, 10);
    // Makes A live by a cut, so that B's arrival counts as a change and blends.
    r.world.tick(kDt);
    auto* b = r.vcam("B", {10, 0, 0}, 30);
    b->fieldOfView = 30;
    float fov0 = r.camera->getComponent<bh::Camera>()->fieldOfView;
    std::vector<float> xs;
    for (int i = 0; i < 40; ++i) {  // 0.67 s: past the 0.5 s blend
        r.world.tick(kDt);
        xs.push_back(r.eye().x);
    }
    // xs[2] is taken after three ticks, 0.05 s into a 0.5 s blend. A straight line would be at 10
    // * 0.1 = 1.0 there, so a value below 1 shows the eased start.
    EXPECT_GT(xs[2], 0.0f);
    EXPECT_LT(xs[2], 1.0f) << "starts slowly";
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
    // Index 14 is the fifteenth tick, 0.25 s in. The tolerance leaves room for the blend being a
    // tick early or late.
    EXPECT_NEAR(xs[14], 5.0f, 0.8f) << "half way at half the blend";
    EXPECT_FLOAT_EQ(xs.back(), 10.0f);
    EXPECT_FALSE(r.rig().isBlending());
    EXPECT_FLOAT_EQ(r.camera->getComponent<bh::Camera>()->fieldOfView, 30.0f);
    EXPECT_NE(fov0, 30.0f);
}

TEST(CameraRig, AFollowCameraKeepsItsOffsetFromTheTargetAndItsOwnAngle) {
    CameraRig r;
    r.world.beginConstruction();
    bh::Object& player = r.world.createObject("Player");
    r.world.endConstruction(&player);
    auto* v = r.vcam("Main_Cam", {0, 0, 0}, 10);
    v->object().setEulerAngles({50, 0, 0});
    v->follow = &player;
    v->followOffset = {0, 10, -8};
    player.setPosition({3, 0, 4});
    r.world.tick(kDt);
    // Target plus offset: 3 + 0, 0 + 10 and 4 - 8. The camera's own 50 degree pitch does not turn
    // the offset.
    EXPECT_EQ(r.eye(), (bh::Vec3{3, 10, -4}));
    EXPECT_NEAR(bh::angle(r.camera->rotation(), bh::Quat::euler({50, 0, 0})), 0.0f, 0.01f);

    // With damping it lags behind a moving target and closes in on it.
    v->damping = 0.2f;
    player.setPosition({5, 0, 4});
    r.world.tick(kDt);
    EXPECT_GT(r.eye().x, 3.0f);
    EXPECT_LT(r.eye().x, 5.0f);
    // 120 ticks are 2 s, ten times the damping of 0.2, so what is left of the 2 unit gap must be
    // under a thousandth.
    for (int i = 0; i < 120; ++i) r.world.tick(kDt);
    EXPECT_NEAR(r.eye().x, 5.0f, 1e-3f);

    // With a look-at target it turns to it.
    v->damping = 0;
    v->lookAt = &player;
    r.world.tick(kDt);
    // Both vectors have unit length, so a dot product of 1 means the camera points straight at the
    // player, in place of its own 50 degree angle.
    bh::Vec3 toPlayer = (player.position() - r.eye()).normalized();
    EXPECT_NEAR(bh::dot(r.camera->forward(), toPlayer), 1.0f, 1e-4f);
}

TEST(StateDrivenCamera, TheAnimatorStatePicksTheCameraAndTheRigBlendsToIt) {
    CameraRig r;
    r.world.beginConstruction();
    bh::Object& rigObj = r.world.createObject("CM StateDrivenCamera");
    auto* anim = rigObj.addComponent<bh::Animator>();
    auto* sdc = rigObj.addComponent<bh::StateDrivenCamera>();
    // Differs from the 0.5 s in the Main_Cam instruction on purpose: 40 ticks are 0.67 s, enough
    // to finish the instruction's blend but not this one.
    sdc->defaultBlend = 1.0f;
    r.world.endConstruction(&rigObj);
    // Created as a child of the rig object, which takes it out of the contest for the live camera;
    // the state-driven camera chooses among its children instead.
    auto* start = r.vcam("StartCam", {0, 20, -20}, 10, &rigObj);
    auto* main = r.vcam("MainCam", {0, 10, -5}, 10, &rigObj);
    // A stray camera with a high priority outside the rig still wins while it is on...
    auto* other = r.vcam("Other", {50, 0, 0}, 100);
    // Switched off before the first tick, as its priority of 100 would otherwise make it live.
    other->object().setActive(false);
    sdc->instructions = {{"Start_Truck_Cam", &start->object(), -1},
                         {"Main_Cam", &main->object(), 0.5f}};

    anim->Play("Start_Truck_Cam");
    r.world.tick(kDt);
    EXPECT_EQ(r.rig().liveCamera(), sdc) << "the rig's own cameras do not compete with it";
    EXPECT_EQ(sdc->liveChild(), start);
    EXPECT_EQ(r.eye(), (bh::Vec3{0, 20, -20}));

    anim->Play("Main_Cam");
    r.world.tick(kDt);
    EXPECT_TRUE(sdc->isBlending());
    EXPECT_EQ(sdc->liveChild(), main);
    for (int i = 0; i < 40; ++i) r.world.tick(kDt);  // the instruction's own 0.5 s blend
    EXPECT_FALSE(sdc->isBlending());
    EXPECT_EQ(r.eye(), (bh::Vec3{0, 10, -5}));

    // A state with no instruction keeps the live camera.
    anim->Play("Celebrate");
    r.world.tick(kDt);
    EXPECT_EQ(sdc->liveChild(), main);

    other->object().setActive(true);
    r.world.tick(kDt);
    EXPECT_EQ(r.rig().liveCamera(), other);
}

TEST(CameraRig, WithoutVirtualCamerasTheCameraStaysWhereTheSceneHasIt) {
    CameraRig r;
    r.camera->setPosition({1, 2, 3});
    r.world.tick(kDt);
    EXPECT_EQ(r.eye(), (bh::Vec3{1, 2, 3}));
    EXPECT_EQ(r.rig().mainCamera(), r.camera->getComponent<bh::Camera>());
    // mainCamera() must notice this without a tick in between.
    r.camera->setActive(false);
    EXPECT_EQ(r.rig().mainCamera(), nullptr);
}
