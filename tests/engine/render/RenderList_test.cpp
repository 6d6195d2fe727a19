// What a frame draws, gathered without a graphics library: instances per primitive, culling,
// shadow casters, texts, world canvases, confetti and character poses.
#include "engine/render/RenderList.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Text3D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

// Gathers a frame's draw lists from small scenes and checks them without a window. The fixture
// places a camera at (0, 10, -10) pitched 45 degrees down, so it looks at the origin and things at
// small positive z are in view. Objects are made first, components are added inside a construction
// bracket, and build() then ticks the world once and fills the list. References into the list are
// read before the next build, which gathers everything again.
struct Scene {
    bh::World world;
    bh::RenderList list;

    Scene() {
        bh::Object& cam = make("Main Camera", {0, 10, -10});
        cam.setEulerAngles({45, 0, 0});
        add<bh::Camera>(cam);
    }
    bh::Object& make(const std::string& name, bh::Vec3 at, bh::Object* parent = nullptr) {
        bh::Object& o = world.createObject(name, parent);
        o.localPosition = at;
        return o;
    }
    // Each call opens and closes its own bracket, so fields set on the returned component are
    // changed after construction has ended. Components that must be present together are added in
    // one bracket by the test itself.
    template <class T>
    T* add(bh::Object& o) {
        world.beginConstruction();
        T* c = o.addComponent<T>();
        world.endConstruction(&o);
        return c;
    }
    bh::Model* model(bh::Object& o, bh::ModelShape shape, bh::Vec3 size = bh::Vec3::one()) {
        auto* m = add<bh::Model>(o);
        m->shape = shape;
        m->size = size;
        return m;
    }
    // Ticks before gathering, so the list sees the state after the update. The arguments are the
    // portrait aspect, 540 / 960 = 0.5625, and the time step that moves the character poses on.
    void build() {
        world.tick(1.0 / 60.0);
        list.build(world, 540.0f / 960.0f, 1.0f / 60.0f);
    }
    size_t visible(bh::MeshKind k) const { return list.visible(k).size(); }
};

}  // namespace

TEST(RenderList, ModelsBecomeInstancesOfTheirPrimitiveAndCapsulesOfThreeParts) {
    Scene s;
    struct Case {
        bh::ModelShape shape;
        size_t boxes, cylinders, spheres, quads;
    };
    // A capsule has no mesh of its own: it is drawn as a cylinder with a sphere at each end, hence
    // one cylinder and two spheres.
    const Case cases[] = {
        {bh::ModelShape::Box, 1, 0, 0, 0},     {bh::ModelShape::Cylinder, 0, 1, 0, 0},
        {bh::ModelShape::Sphere, 0, 0, 1, 0},  {bh::ModelShape::Quad, 0, 0, 0, 1},
        {bh::ModelShape::Capsule, 0, 1, 2, 0},
    };
    for (const Case& c : cases) {
        // A new world for each shape, so the counts do not add up from one case to the next.
        Scene one;
        bh::Object& o = one.make("Thing", {0, 0, 5});
        one.model(o, c.shape, {0.5f, 2, 0.5f});
        one.build();
        EXPECT_EQ(one.visible(bh::MeshKind::Box), c.boxes) << static_cast<int>(c.shape);
        EXPECT_EQ(one.visible(bh::MeshKind::Cylinder), c.cylinders) << static_cast<int>(c.shape);
        EXPECT_EQ(one.visible(bh::MeshKind::Sphere), c.spheres) << static_cast<int>(c.shape);
        EXPECT_EQ(one.visible(bh::MeshKind::Quad), c.quads) << static_cast<int>(c.shape);
    }
}

TEST(RenderList, AnInstanceCarriesItsObjectsWorldTransformTimesItsShape) {
    Scene s;
    bh::Object& truck = s.make("Truck", {2, 0, 6});
    truck.setEulerAngles({0, 90, 0});
    truck.localScale = {2, 2, 2};
    bh::Object& cab = s.make("Cab", {0, 1, 1}, &truck);
    auto* m = s.model(cab, bh::ModelShape::Box, {1, 0.5f, 1});
    m->offset = {0, 0.25f, 0};
    m->color = {0.9f, 0.2f, 0.1f, 1};
    s.build();
    ASSERT_EQ(s.visible(bh::MeshKind::Box), 1u);
    const bh::MeshInstance& inst = s.list.visible(bh::MeshKind::Box)[0];
    bh::Mat4 mm;
    std::copy(std::begin(inst.model), std::end(inst.model), mm.m);
    // The shape's centre is the cab's point (0, 0.25, 0).
    bh::Vec3 expected = cab.transformPoint({0, 0.25f, 0});
    bh::Vec3 got = mm.transformPoint({0, 0, 0});
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
    // Its top face is half the shape's height above, in the object's scale.
    bh::Vec3 top = mm.transformPoint({0, 0.5f, 0});
    EXPECT_NEAR(top.y - got.y, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(inst.color[0], 0.9f);
    // Normals stay unit-length-able and point the right way despite the scale.
    bh::Vec3 nUp{inst.normal[3], inst.normal[4], inst.normal[5]};
    EXPECT_GT(nUp.y, 0.0f);
}

// Four separate reasons to draw nothing: the object is off, its parent is off while it is on
// itself, the model is disabled, or the colour's alpha is 0.
TEST(RenderList, HiddenObjectsDisabledModelsAndClearColoursDrawNothing) {
    Scene s;
    bh::Object& a = s.make("Hidden", {0, 0, 5});
    s.model(a, bh::ModelShape::Box);
    a.setActive(false);
    bh::Object& parent = s.make("Parent", {0, 0, 5});
    parent.setActive(false);
    bh::Object& child = s.make("Child", {0, 0, 0}, &parent);
    s.model(child, bh::ModelShape::Box);
    bh::Object& b = s.make("Disabled", {0, 0, 5});
    s.model(b, bh::ModelShape::Box)->setEnabled(false);
    bh::Object& c = s.make("Clear", {0, 0, 5});
    s.model(c, bh::ModelShape::Box)->color.a = 0;
    s.build();
    EXPECT_EQ(s.list.instanceCount(), 0u);
}

TEST(RenderList, ThingsOutOfViewAreCulledButThoseBesideItStillCastShadowsIntoIt) {
    Scene s;
    bh::Object& seen = s.make("Seen", {0, 0.5f, 5});
    s.model(seen, bh::ModelShape::Box);
    bh::Object& beside = s.make("Beside", {12, 0.5f, 5});  // just off the side of the view
    s.model(beside, bh::ModelShape::Box);
    bh::Object& far = s.make("FarBehind", {0, 0.5f, -150});
    s.model(far, bh::ModelShape::Box);
    // Centred at -0.1 with a height of 0.2, its top lies exactly at y = 0. It is visible but left
    // out of the casters, so the two lists differ in both directions.
    bh::Object& floor = s.make("Floor", {0, -0.1f, 5});  // on the ground: casts no shadow
    s.model(floor, bh::ModelShape::Box, {20, 0.2f, 20});
    s.build();
    EXPECT_EQ(s.visible(bh::MeshKind::Box), 2u) << "the seen box and the floor";
    // The box beside the view and the one far behind. Being culled from view does not keep the
    // first of them from casting.
    EXPECT_EQ(s.list.stats().culled, 2);
    EXPECT_EQ(s.list.casters(bh::MeshKind::Box).size(), 2u) << "the seen box and the one beside";
}

TEST(RenderList, TheNearestInstancesComeFirst) {
    Scene s;
    // Added as 20, 5, 12, so neither the order of creation nor its reverse would pass.
    for (float z : {20.0f, 5.0f, 12.0f}) s.model(s.make("Box", {0, 0.5f, z}), bh::ModelShape::Box);
    s.build();
    const auto& v = s.list.visible(bh::MeshKind::Box);
    ASSERT_EQ(v.size(), 3u);
    // Element 14 is the z translation of the column-major matrix.
    EXPECT_FLOAT_EQ(v[0].model[14], 5.0f);
    EXPECT_FLOAT_EQ(v[1].model[14], 12.0f);
    EXPECT_FLOAT_EQ(v[2].model[14], 20.0f);
}

TEST(RenderList, TextsAndWorldCanvasesAreListedFarToNear) {
    Scene s;
    bh::Object& near = s.make("Price", {0, 0, 2});
    s.add<bh::Text3D>(near)->text = "150";
    bh::Object& empty = s.make("Empty", {0, 0, 3});
    s.add<bh::Text3D>(empty);
    bh::Object& far = s.make("Bubble", {0, 2, 12});
    // Canvas and RectTransform go into one bracket, so both are there when construction ends.
    s.world.beginConstruction();
    far.addComponent<bh::Canvas>()->renderMode = bh::CanvasRenderMode::WorldSpace;
    far.addComponent<bh::RectTransform>();
    s.world.endConstruction(&far);
    bh::Object& screen = s.make("ScreenCanvas", {0, 0, 0});
    // Keeps its default render mode, which leaves it out of the list of world canvases.
    s.add<bh::Canvas>(screen);
    s.build();
    ASSERT_EQ(s.list.texts().size(), 1u) << "empty texts are skipped";
    ASSERT_EQ(s.list.canvases().size(), 1u) << "screen canvases are drawn apart";
    EXPECT_GT(s.list.canvases()[0].distance, s.list.texts()[0].distance);
}

TEST(RenderList, ABillboardCanvasFacesTheCameraAndKeepsItsScale) {
    Scene s;
    bh::Object& o = s.make("Bubble", {0, 2, 10});
    o.localScale = {0.01f, 0.01f, 0.01f};
    s.world.beginConstruction();
    auto* c = o.addComponent<bh::Canvas>();
    c->renderMode = bh::CanvasRenderMode::WorldSpace;
    c->billboard = true;
    o.addComponent<bh::RectTransform>();
    s.world.endConstruction(&o);
    s.build();
    const bh::Mat4& m = s.list.canvases()[0].world;
    // The canvas's +z runs along the camera's forward direction, so the two face the same way and
    // the side seen is -z. Normalising removes the 0.01 scale from the comparison.
    bh::Vec3 normal = m.transformVector({0, 0, 1}).normalized();
    bh::Vec3 camForward = s.list.view().rotation * bh::Vec3::forward();
    EXPECT_NEAR(bh::dot(normal, camForward), 1.0f, 1e-4f) << "its -z side toward the camera";
    // Turning to the camera replaces the rotation alone. Losing the scale would draw the canvas a
    // hundred times too large.
    EXPECT_NEAR(m.transformVector({1, 0, 0}).length(), 0.01f, 1e-6f);
}

TEST(RenderList, ConfettiIsDrawnOnlyWhileABurstIsInTheAir) {
    Scene s;
    bh::Object& o = s.make("Confetti", {0, 1, 5});
    auto* burst = s.add<bh::ParticleBurst>(o);
    burst->count = 30;
    burst->lifetime = 1.0f;
    s.build();
    EXPECT_TRUE(s.list.particles().empty());
    burst->Play();
    s.build();
    EXPECT_EQ(s.list.particles().size(), 30u);
    // 70 ticks are 1.17 s, past the lifetime of 1 s that was set above.
    for (int i = 0; i < 70; ++i) s.world.tick(1.0 / 60.0);
    s.build();
    EXPECT_TRUE(s.list.particles().empty());
    EXPECT_FALSE(burst->isPlaying());
}

TEST(RenderList, AWalkingCharacterSwingsItsLegsAndAStandingOneDoesNot) {
    Scene s;
    bh::Object& root = s.make("Waiter", {0, 0, 5});
    bh::Object& leg = s.make("LegL", {-0.15f, 0.7f, 0}, &root);
    // Moves the box down by half its height of 0.7, so the object's origin sits at the hip and a
    // rotation swings the leg from its top end.
    s.model(leg, bh::ModelShape::Box, {0.2f, 0.7f, 0.2f})->offset = {0, -0.35f, 0};
    auto* rig = s.add<bh::CharacterRig>(root);
    rig->leftLeg = &leg;
    // Each build advances the pose, so standing still for half a second lets the walk amount
    // settle near zero.
    for (int i = 0; i < 30; ++i) s.build();
    EXPECT_LT(rig->pose().walk, 0.01f);
    float restZ = s.list.visible(bh::MeshKind::Box)[0].model[14];
    float maxSwing = 0;
    for (int i = 0; i < 60; ++i) {
        // The rig gets no walk command: it has to notice the movement between builds, here 3.5
        // units per second over one second.
        root.setPosition(root.position() + bh::Vec3{0, 0, 3.5f / 60.0f});
        s.build();
        const auto& inst = s.list.visible(bh::MeshKind::Box)[0];
        // Subtracting the root's z removes the walking itself and leaves the swing. The box's
        // centre is 0.35 below the hip, so an offset of 0.1 means a turn of about 17 degrees.
        maxSwing = std::max(maxSwing, std::fabs(inst.model[14] - root.position().z));
    }
    EXPECT_GT(rig->pose().walk, 0.8f);
    EXPECT_GT(maxSwing, 0.1f) << "the foot moves forward and back of the hip";
    // The swing goes into the drawn matrices and not into the object, so poses cannot pile up from
    // frame to frame.
    EXPECT_NEAR(leg.localPosition.y, 0.7f, 1e-6f) << "the scene's own transform is not touched";
    (void)restZ;
}
