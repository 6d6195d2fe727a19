/*
 * Builds a small restaurant from primitive shapes and sets two behaviours running in it.
 * buildDemoScene makes the scene active first, then creates its objects between beginConstruction
 * and endConstruction through a Builder, whose helpers nest objects under parents so that
 * positions are local to the piece they belong to. DemoWalker moves the player from the joystick
 * relative to the camera, and DemoPacer moves the waiter between two points. The player is built
 * before the camera, so the walker's camera link is filled in once the camera exists.
 */
#include "app/desktop/DemoScene.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/Light.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Text3D.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIJoystick.h"
#include "engine/ui/UIText.h"

namespace app::desktop {

namespace {

using bh::Color;
using bh::ModelShape;
using bh::Object;
using bh::Vec2;
using bh::Vec3;

// Takes 0xRRGGBB and returns channels from 0 to 1 with full alpha. For 0xff5a4e, red is 255/255 =
// 1, green 90/255 = 0.35 and blue 78/255 = 0.31.
Color rgb(unsigned v) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1};
}

/// Walks the object with the joystick axes, facing where it goes, inside the restaurant.
class DemoWalker : public bh::Component {
    // Movement is worked out afresh in each Update from the stick, so the walker stops in the
    // frame the stick returns to the centre; there is no velocity to wear off.
    BH_COMPONENT(DemoWalker)
  public:
    // World units per second at full stick; a half-pushed stick gives half of it.
    float speed = 4.5f;
    // May be empty: Update then steers along the world axes, with stick up meaning +Z. The demo
    // camera is turned 180 degrees, so without this link stick up would walk the player towards
    // the viewer.
    bh::Ref<Object> camera;
    void Update() override {
        bh::Vec2 j = bh::Input::joystick();
        Object& o = object();
        // Up on the stick is up the screen: along the camera's forward, flattened.
        Vec3 fwd{0, 0, 1}, right{1, 0, 0};
        if (Object* cam = camera.get()) {
            fwd = cam->forward();
            fwd.y = 0;
            // Flattening shortens the vector, so it is brought back to length 1. With a camera
            // pitched 52 degrees the flat part is cos 52 = 0.62 long, and walking up the screen
            // would otherwise be slower than walking across it.
            fwd = fwd.normalized();
            // A quarter turn of the flat forward vector: (0, 0, 1) gives (1, 0, 0), matching the
            // defaults above, and (0, 0, -1) gives (-1, 0, 0).
            right = {fwd.z, 0, -fwd.x};
        }
        Vec3 v = (right * j.x + fwd * j.y) * speed;
        // The squared length is compared, so the cut-off is 0.1 units per second, about 2 percent
        // of the stick's travel at speed 4.5. It also keeps a zero vector away from lookRotation
        // and leaves the last facing in place when the stick is let go.
        if (v.sqrLength() > 0.01f) {
            Vec3 p = o.position() + v * world().time().deltaTime;
            // The limits are for the walker's centre. The side walls' inner faces are at x = -8
            // and 8, so one unit is left for the body; at the back, -7.5 stops the player in front
            // of the cookers, whose tops reach z = -7.9. Furniture inside the area does not block
            // the walk.
            p.x = std::clamp(p.x, -7.0f, 7.0f);
            p.z = std::clamp(p.z, -7.5f, 10.0f);
            o.setPosition(p);
            bh::Quat want = bh::Quat::lookRotation(v);
            // Turns part of the way each frame: at 1/60 second the share is 12/60 = 0.2 of the
            // remaining angle. The cap at 1 matters for steps longer than 1/12 second, where the
            // turn would overshoot.
            o.setRotation(
                bh::slerp(o.rotation(), want, std::min(1.0f, world().time().deltaTime * 12)));
        }
    }
};

/// Walks a customer or waiter back and forth between two points.
class DemoPacer : public bh::Component {
    // Goes towards b first, then back to a. The points are compared with the world position, so
    // they are world coordinates even if the object has a parent.
    BH_COMPONENT(DemoPacer)
  public:
    Vec3 a, b;
    float speed = 2.2f;
    void Update() override {
        Object& o = object();
        Vec3 target = forward_ ? b : a;
        Vec3 d = target - o.position();
        // Height is ignored, both for the distance and for the movement, so the object keeps its
        // own y and does not tilt when it looks along the path.
        d.y = 0;
        float step = speed * world().time().deltaTime;
        // Within one step of the target the direction flips and the object stands still for this
        // frame, so it turns just short of the point. At speed 2.2 and 1/60 second a step is 0.037
        // units. The early return also keeps a zero distance from being normalized, as when a and
        // b are equal.
        if (d.length() <= step) {
            forward_ = !forward_;
            return;
        }
        Vec3 dir = d.normalized();
        o.setPosition(o.position() + dir * step);
        o.setRotation(bh::Quat::lookRotation(dir));
    }

  private:
    bool forward_ = true;
};

// Helpers that create an object, attach its components and return a reference, so that calls can
// be chained or used as the parent of further pieces. It holds the world by reference and must not
// outlive it.
class Builder {
  public:
    explicit Builder(bh::World& w) : world(w) {}
    bh::World& world;

    // The base of the 3D helpers. Position and Euler angles in degrees are local to the parent; a
    // null parent makes a root object.
    Object& node(const std::string& name, Object* parent, Vec3 pos, Vec3 euler = {}) {
        Object& o = world.createObject(name, parent);
        o.localPosition = pos;
        o.localRotation = bh::Quat::euler(euler);
        return o;
    }
    // A node with a Model on it. Because the Model is added here, callers can use
    // getComponent<bh::Model>() on the result without a null check.
    Object& part(const std::string& name, Object* parent, ModelShape shape, Vec3 pos, Vec3 size,
                 Color c, Vec3 euler = {}) {
        Object& o = node(name, parent, pos, euler);
        auto* m = o.addComponent<bh::Model>();
        m->shape = shape;
        m->size = size;
        m->color = c;
        return o;
    }
    // Builds a figure with its origin at the feet and hands its joints to a CharacterRig. Head and
    // arms hang under Body but the legs hang under the root, so moving Body leaves the feet where
    // they are.
    Object& character(const std::string& name, Object* parent, Vec3 pos, Color shirt, Color skin,
                      Color pants, float yaw = 0) {
        Object& root = node(name, parent, pos, {0, yaw, 0});
        Object& body = node("Body", &root, {0, 0, 0});
        auto* rig = root.addComponent<bh::CharacterRig>();
        rig->body = &body;
        part("Torso", &body, ModelShape::Capsule, {0, 1.05f, 0}, {0.56f, 0.8f, 0.4f}, shirt);
        Object& head =
            part("Head", &body, ModelShape::Sphere, {0, 1.68f, 0}, {0.5f, 0.5f, 0.5f}, skin);
        rig->head = &head;
        // Runs once for each side, with -1 as left and 1 as right. Arm and leg are empty nodes at
        // shoulder and hip height, with their shapes placed below them, so rotating the node
        // swings the limb from its joint. The hip is at 0.68 and the shoe's centre 0.64 lower,
        // which puts the sole at about floor level.
        for (float s : {-1.0f, 1.0f}) {
            part(s < 0 ? "EyeL" : "EyeR", &head, ModelShape::Sphere, {s * 0.1f, 0.05f, 0.22f},
                 {0.08f, 0.1f, 0.06f}, rgb(0x2a1a12));
            Object& arm = node(s < 0 ? "ArmL" : "ArmR", &body, {s * 0.36f, 1.32f, 0});
            part("Sleeve", &arm, ModelShape::Capsule, {0, -0.28f, 0}, {0.17f, 0.62f, 0.17f}, shirt);
            part("Hand", &arm, ModelShape::Sphere, {0, -0.6f, 0}, {0.16f, 0.16f, 0.16f}, skin);
            Object& leg = node(s < 0 ? "LegL" : "LegR", &root, {s * 0.14f, 0.68f, 0});
            part("Leg", &leg, ModelShape::Capsule, {0, -0.32f, 0}, {0.21f, 0.7f, 0.21f}, pants);
            part("Shoe", &leg, ModelShape::Box, {0, -0.64f, 0.05f}, {0.2f, 0.09f, 0.3f},
                 rgb(0x3b2a22));
            (s < 0 ? rig->leftArm : rig->rightArm) = &arm;
            (s < 0 ? rig->leftLeg : rig->rightLeg) = &leg;
        }
        return root;
    }
    // Creates a UI rectangle. With equal anchors the size is the full size in canvas units; with
    // anchors spread apart it is added to the span between them, so {0, 0} to {1, 1} with size
    // {-12, -12} leaves a margin of 6 on each side.
    Object& screenRect(const std::string& name, Object* parent, Vec2 anchorMin, Vec2 anchorMax,
                       Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        Object& o = world.createObject(name, parent);
        auto* rt = o.addComponent<bh::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        rt->pivot = pivot;
        return o;
    }
    // Returns the added component so that callers can set further fields on it, such as
    // preserveAspect or fillAmount.
    bh::UIImage* image(Object& o, const std::string& sprite, Color c = {1, 1, 1, 1}) {
        auto* img = o.addComponent<bh::UIImage>();
        img->sprite.name = sprite;
        img->color = c;
        return img;
    }
    bh::UIText* text(Object& o, const std::string& s, float size, Color c = {1, 1, 1, 1},
                     bh::TextAnchor a = bh::TextAnchor::MiddleCenter) {
        auto* t = o.addComponent<bh::UIText>();
        t->text = s;
        t->fontSize = size;
        t->color = c;
        t->alignment = a;
        return t;
    }
    /// A floating bubble over a table: the kind wanted and how many.
    void orderBubble(Object* parent, Vec3 pos, const std::string& icon, const std::string& count) {
        Object& c = node("OrderBubble", parent, pos);
        // Canvas units are scaled down to world units: the 150 unit bubble comes out 1.5 units
        // wide. Offsets and font sizes below are in canvas units.
        c.localScale = {0.01f, 0.01f, 0.01f};
        auto* cv = c.addComponent<bh::Canvas>();
        cv->renderMode = bh::CanvasRenderMode::WorldSpace;
        cv->billboard = true;
        auto* rt = c.addComponent<bh::RectTransform>();
        rt->sizeDelta = {150, 150};
        Object& bg = screenRect("Bubble", &c, {0, 0}, {1, 1}, {}, {});
        image(bg, "Bubble");
        // The icon is centred 22 units left of the middle and the count 38 units right, both 12
        // up, so the two sit side by side within the bubble.
        Object& ic = screenRect("Icon", &bg, {0.5f, 0.5f}, {0.5f, 0.5f}, {-22, 12}, {80, 80});
        image(ic, icon)->preserveAspect = true;
        Object& n = screenRect("Count", &bg, {0.5f, 0.5f}, {0.5f, 0.5f}, {38, 12}, {60, 60});
        auto* t = text(n, count, 44, rgb(0x4a2c1a));
        t->bold = true;
    }
    /// A pay pad on the floor with its price written on it.
    void pad(Object* parent, Vec3 pos, const std::string& price, const std::string& icon) {
        Object& p = node("UnlockPad", parent, pos);
        part("Base", &p, ModelShape::Box, {0, 0.03f, 0}, {1.9f, 0.06f, 1.9f}, rgb(0xffffff))
            .getComponent<bh::Model>()
            ->castShadows = false;
        // Narrower than the base by 0.1 on each side and 0.01 higher at the top (0.07 against
        // 0.06), so the base shows as a white rim and the two faces do not flicker through each
        // other.
        part("Fill", &p, ModelShape::Box, {0, 0.04f, 0}, {1.7f, 0.06f, 1.7f}, rgb(0x3fb4f0))
            .getComponent<bh::Model>()
            ->castShadows = false;
        // Lies flat at 0.09, just above the fill's top at 0.07; the 90 degree pitch turns the text
        // to face upwards. The price takes the -Z half of the pad and the icon the +Z half.
        Object& label = node("Price", &p, {0, 0.09f, -0.42f}, {90, 0, 0});
        auto* t = label.addComponent<bh::Text3D>();
        t->text = price;
        t->fontSize = 0.5f;
        t->outlineWidth = 0.1f;
        Object& c = node("IconCanvas", &p, {0, 0.09f, 0.32f}, {90, 0, 0});
        // 120 canvas units at 0.0075 make the icon 0.9 units wide, about half of the 1.7 unit
        // fill.
        c.localScale = {0.0075f, 0.0075f, 0.0075f};
        auto* cv = c.addComponent<bh::Canvas>();
        cv->renderMode = bh::CanvasRenderMode::WorldSpace;
        c.addComponent<bh::RectTransform>()->sizeDelta = {120, 120};
        Object& ic = screenRect("Icon", &c, {0, 0}, {1, 1}, {}, {});
        image(ic, icon);
    }
};

}  // namespace

bh::Scene& buildDemoScene(bh::World& world) {
    bh::Scene& scene = world.createScene("Demo");
    // The createObject calls below name no scene, so Demo has to be the active one before the
    // first of them.
    world.setActiveScene(scene);
    // Paired with endConstruction at the end. A return added between the two would leave
    // construction open.
    world.beginConstruction();
    Builder b(world);

    Object& sun = b.node("Sun", nullptr, {0, 10, 0}, {52, 35, 0});
    sun.addComponent<bh::Light>();

    // Floor: warm tiles in two tones, and the street outside.
    Object& floor = b.node("Floor", nullptr, {});
    // Its top is at -0.02, just under the tiles, whose tops are at 0, so the ground does not show
    // through the floor it runs beneath.
    b.part("Street", &floor, ModelShape::Box, {0, -0.12f, -4}, {40, 0.2f, 44}, rgb(0x9fd07a));
    b.part("Road", &floor, ModelShape::Box, {0, -0.1f, -15.5f}, {40, 0.2f, 6}, rgb(0x7b7f86));
    // Eight by eleven tiles of 2 units, covering x from -8 to 8 and z from -10 to 12. Index -4
    // gives centre -4 * 2 + 1 = -7.
    for (int x = -4; x < 4; ++x)
        for (int z = -5; z < 6; ++z) {
            // Comparing with 0 works for negative sums as well: -9 % 2 is -1 in C++, so a test for
            // 1 would miss the odd tiles on that side.
            bool light = (x + z) % 2 == 0;
            b.part("Tile", &floor, ModelShape::Box, {x * 2.0f + 1, -0.05f, z * 2.0f + 1},
                   {2, 0.1f, 2}, light ? rgb(0xf6d7a7) : rgb(0xedc48c))
                .getComponent<bh::Model>()
                ->castShadows = false;
        }
    // Walls on three sides, with a darker skirting and a window band.
    Object& walls = b.node("Walls", nullptr, {});
    b.part("Back", &walls, ModelShape::Box, {0, 1.5f, -10.2f}, {16.4f, 3, 0.4f}, rgb(0xffe3c4));
    b.part("BackTrim", &walls, ModelShape::Box, {0, 0.3f, -9.98f}, {16, 0.6f, 0.08f},
           rgb(0xe07b4f));
    b.part("Left", &walls, ModelShape::Box, {-8.2f, 1.5f, 0}, {0.4f, 3, 20.8f}, rgb(0xffd9b3));
    b.part("Right", &walls, ModelShape::Box, {8.2f, 1.5f, 0}, {0.4f, 3, 20.8f}, rgb(0xffd9b3));
    for (float x : {-5.0f, 0.0f, 5.0f})
        b.part("Window", &walls, ModelShape::Box, {x, 1.9f, -9.98f}, {2.4f, 1.1f, 0.06f},
               rgb(0x9fd8f5));

    // The delivery truck outside the front.
    Object& truck = b.node("Truck", nullptr, {2.5f, 0, -15.2f}, {0, -90, 0});
    b.part("Cargo", &truck, ModelShape::Box, {0, 1.7f, -0.8f}, {2.4f, 2.4f, 4.2f}, rgb(0xf2f2f2));
    // 0.02 wider than the cargo box on each side so that it shows there, but shorter, so its ends
    // stay hidden inside the box.
    b.part("Stripe", &truck, ModelShape::Box, {0, 1.6f, -0.8f}, {2.44f, 0.5f, 4.0f}, rgb(0xe84a3c));
    b.part("Cab", &truck, ModelShape::Box, {0, 1.35f, 2.1f}, {2.3f, 1.9f, 1.6f}, rgb(0xe84a3c));
    b.part("Windscreen", &truck, ModelShape::Box, {0, 1.75f, 2.85f}, {2.0f, 0.8f, 0.12f},
           rgb(0x9fd8f5));
    b.part("Bumper", &truck, ModelShape::Box, {0, 0.5f, 2.95f}, {2.3f, 0.3f, 0.2f}, rgb(0x555a61));
    // The cylinders are rolled 90 degrees to lay their axis across the truck. A centre height of
    // 0.45 is half the 0.9 diameter, so the wheels touch the ground.
    for (float x : {-1.15f, 1.15f})
        for (float z : {-2.0f, 0.2f, 2.1f})
            b.part("Wheel", &truck, ModelShape::Cylinder, {x, 0.45f, z}, {0.9f, 0.3f, 0.9f},
                   rgb(0x2f3237), {0, 0, 90});

    // Box pile by the door.
    Object& pile = b.node("BoxPile", nullptr, {5.8f, 0, -8.2f});
    b.part("Pallet", &pile, ModelShape::Box, {0, 0.08f, 0}, {1.8f, 0.16f, 1.8f}, rgb(0xb07a45));
    // The index is split into column, row and layer: i % 2 picks x, (i / 2) % 2 picks z and i / 4
    // the layer. Box 6 lands at x = -0.4, z = 0.4 and y = 0.46 + 0.62 = 1.08. The first layer's
    // 0.46 is the pallet's top at 0.16 plus half a box.
    for (int i = 0; i < 8; ++i)
        b.part("Box", &pile, ModelShape::Box,
               {(i % 2) * 0.8f - 0.4f, 0.46f + (i / 4) * 0.62f, ((i / 2) % 2) * 0.8f - 0.4f},
               {0.7f, 0.6f, 0.7f}, rgb(0xd9a15b));

    // Two cookers along the back wall, each with a tray of burgers.
    for (int i = 0; i < 2; ++i) {
        Object& cooker = b.node("Cooker", nullptr, {-4.5f + i * 4.0f, 0, -8.6f});
        cooker.localRotation = bh::Quat::euler({0, 0, 0});
        b.part("Counter", &cooker, ModelShape::Box, {0, 0.55f, 0}, {2.6f, 1.1f, 1.3f},
               rgb(0xcfd6de));
        b.part("Top", &cooker, ModelShape::Box, {0, 1.13f, 0}, {2.7f, 0.08f, 1.4f}, rgb(0x8a949e));
        b.part("Grill", &cooker, ModelShape::Box, {-0.5f, 1.2f, 0}, {1.1f, 0.06f, 0.9f},
               rgb(0x3b3f44));
        b.part("Hood", &cooker, ModelShape::Box, {0, 2.6f, -0.2f}, {2.2f, 0.5f, 1.0f},
               rgb(0xe07b4f));
        Object& tray = b.node("Tray", &cooker, {0.7f, 1.2f, 0.1f});
        b.part("Plate", &tray, ModelShape::Box, {0, 0, 0}, {0.8f, 0.04f, 0.8f}, rgb(0xffffff));
        // Burgers are 0.2 apart while the dome of one reaches 0.2 above its origin and the next
        // bun starts 0.04 below its own, so the stack sinks together slightly instead of floating
        // apart.
        for (int k = 0; k < 3; ++k) {
            Object& burger = b.node("Burger", &tray, {0, 0.08f + k * 0.2f, 0});
            b.part("Bun", &burger, ModelShape::Cylinder, {0, 0, 0}, {0.42f, 0.08f, 0.42f},
                   rgb(0xe9a144));
            b.part("Patty", &burger, ModelShape::Cylinder, {0, 0.07f, 0}, {0.44f, 0.06f, 0.44f},
                   rgb(0x7a3f1d));
            b.part("Top", &burger, ModelShape::Sphere, {0, 0.12f, 0}, {0.42f, 0.16f, 0.42f},
                   rgb(0xf0ac4c));
        }
        b.pad(&cooker, {0, 0, 2.3f}, i == 0 ? "UPGRADE" : "150", i == 0 ? "Arrow" : "Coin");
    }

    // Dining: round tables with chairs, seated customers and their orders.
    const char* icons[] = {"Icon_Burger", "Icon_Donut", "Icon_Coffee_Cup", "Icon_CupCake"};
    // Counts tables in creation order: 0 and 1 at x = -4, 2 and 3 at x = 2. It picks the icon, the
    // shirt and the count, and table 3 takes the other branch.
    int t = 0;
    for (float x : {-4.0f, 2.0f})
        for (float z : {-2.5f, 3.0f}) {
            Object& table = b.node("Table", nullptr, {x, 0, z});
            b.part("Top", &table, ModelShape::Cylinder, {0, 0.9f, 0}, {1.7f, 0.1f, 1.7f},
                   rgb(0xc97c45));
            b.part("Leg", &table, ModelShape::Cylinder, {0, 0.45f, 0}, {0.22f, 0.9f, 0.22f},
                   rgb(0x8a5030));
            b.part("Foot", &table, ModelShape::Cylinder, {0, 0.03f, 0}, {0.8f, 0.06f, 0.8f},
                   rgb(0x8a5030));
            // One chair on either side, turned to face the table: the left one (s = -1) gets a yaw
            // of 90, the same as the guest placed on it. The backrest is at local -Z and so ends
            // up on the outer side.
            for (float s : {-1.0f, 1.0f}) {
                Object& chair = b.node("Chair", &table, {s * 1.35f, 0, 0}, {0, s * -90, 0});
                b.part("Seat", &chair, ModelShape::Box, {0, 0.55f, 0}, {0.7f, 0.12f, 0.7f},
                       rgb(0x4fa3d9));
                b.part("Back", &chair, ModelShape::Box, {0, 1.0f, -0.3f}, {0.7f, 0.8f, 0.1f},
                       rgb(0x4fa3d9));
                for (float lx : {-0.28f, 0.28f})
                    for (float lz : {-0.28f, 0.28f})
                        b.part("ChairLeg", &chair, ModelShape::Cylinder, {lx, 0.25f, lz},
                               {0.08f, 0.5f, 0.08f}, rgb(0x3b6e94));
            }
            if (t != 3) {
                Color shirts[] = {rgb(0x8e6cd9), rgb(0x52c178), rgb(0xffb02e)};
                Object& guest = b.character("Customer", &table, {-1.35f, 0.02f, 0}, shirts[t % 3],
                                            rgb(0xf5c9a0), rgb(0x40506a), 90);
                guest.localScale = {0.92f, 0.92f, 0.92f};
                b.orderBubble(&table, {0, 2.9f, 0}, icons[t], t == 1 ? "x3" : "x2");
                b.part("Plate", &table, ModelShape::Cylinder, {-0.4f, 0.97f, 0},
                       {0.5f, 0.03f, 0.5f}, rgb(0xffffff));
            } else {
                b.pad(&table, {0, 0, 0}, "250", "Icon_Table");
                // Hides Top, Leg and Foot, which are the first three children because they were
                // created first; chairs and pad stay visible. A part added before them would shift
                // these indices.
                table.children()[0]->setActive(false);
                table.children()[1]->setActive(false);
                table.children()[2]->setActive(false);
            }
            ++t;
        }
    // A waiter walking between the cookers and the tables.
    Object& waiter = b.character("Waiter", nullptr, {-1.0f, 0, -5.5f}, rgb(0xffffff), rgb(0xd9a27a),
                                 rgb(0x2f3a4a));
    auto* pacer = waiter.addComponent<DemoPacer>();
    // The lane at x = -1 runs between the two columns of tables, clear of the chairs, whose seats
    // reach x = -2.3 on one side and 0.3 on the other.
    pacer->a = {-1.0f, 0, -6.0f};
    pacer->b = {-1.0f, 0, 6.0f};

    // The player, carrying a stack of burgers, with "MAX" over it.
    Object& player = b.character("Player", nullptr, {0.5f, 0, 1.0f}, rgb(0xff5a4e), rgb(0xf5c9a0),
                                 rgb(0x31466e), 180);
    auto* walker = player.addComponent<DemoWalker>();
    // Attached to the player's root, not to Body, so the stack goes where the player goes but does
    // not take on Body's own movement. Five boxes at 0.36 spacing reach about 2.66, below the
    // label at 3.4.
    Object& stack = b.node("Stack", &player, {0, 1.05f, 0.55f});
    for (int k = 0; k < 5; ++k) {
        Object& box = b.part("Box", &stack, ModelShape::Box, {0, k * 0.36f, 0},
                             {0.55f, 0.34f, 0.45f}, rgb(0xd9a15b));
        // Slightly larger than the box in height and depth (0.345 against 0.34, 0.455 against
        // 0.45), so the strip shows on the faces instead of sharing their plane.
        b.part("Tape", &box, ModelShape::Box, {0, 0.0f, 0}, {0.12f, 0.345f, 0.455f}, rgb(0xf1d7a4));
    }
    if (auto* rig = player.getComponent<bh::CharacterRig>()) rig->carryParameter = "";
    Object& maxLabel = b.node("MAX", &player, {0, 3.4f, 0.55f});
    auto* maxText = maxLabel.addComponent<bh::Text3D>();
    maxText->text = "MAX";
    maxText->fontSize = 0.55f;
    maxText->color = rgb(0xff4a3c);
    maxText->outlineColor = {1, 1, 1, 1};
    maxText->billboard = true;

    Object& confetti = b.node("Confetti", nullptr, {2.0f, 1.5f, 3.0f});
    auto* burst = confetti.addComponent<bh::ParticleBurst>();
    burst->playOnAwake = true;

    // Cameras: the gameplay camera follows the player from above and behind.
    Object& cam = b.node("Main Camera", nullptr, {0, 12, 9}, {52, 180, 0});
    cam.tag = "MainCamera";
    cam.addComponent<bh::Camera>();
    walker->camera = &cam;
    Object& follow = b.node("Main_Cam", nullptr, {0, 12, 9}, {54, 180, 0});
    auto* vcam = follow.addComponent<bh::VirtualCamera>();
    vcam->follow = &player;
    // An offset from the followed player: with the player at (0.5, 0, 1) it gives (0.5, 12.5,
    // 9.5), close to where both camera objects start.
    vcam->followOffset = {0, 12.5f, 8.5f};
    vcam->fieldOfView = 48;

    // Screen UI: the cash counter, the settings button, the level bar and the touch area.
    Object& canvasObj = b.node("Canvas", nullptr, {});
    canvasObj.addComponent<bh::Canvas>();
    canvasObj.addComponent<bh::RectTransform>();
    // Spans the full width and the lower 80 percent of the canvas, which leaves the top fifth
    // outside the joystick's rectangle. The image has zero alpha and so shows nothing.
    Object& touch = b.screenRect("TouchControl_Panel", &canvasObj, {0, 0}, {1, 0.8f}, {}, {});
    b.image(touch, "", {1, 1, 1, 0});
    touch.addComponent<bh::UIJoystick>();
    Object& cashPanel =
        b.screenRect("CashPanel", &canvasObj, {0.5f, 1}, {0.5f, 1}, {0, -90}, {420, 120});
    b.image(cashPanel, "RoundedRect", {0.18f, 0.12f, 0.09f, 0.55f});
    Object& coinIcon =
        b.screenRect("CashIcon", &cashPanel, {0, 0.5f}, {0, 0.5f}, {70, 0}, {100, 100});
    b.image(coinIcon, "Coin");
    // Stretched over the 420 unit panel less 120, then moved 50 right: the text area runs from 110
    // to 410, beside the coin, which takes 20 to 120.
    Object& cashText = b.screenRect("Cash_text", &cashPanel, {0, 0}, {1, 1}, {50, 0}, {-120, 0});
    auto* ct = b.text(cashText, "1,250", 72, {1, 1, 1, 1});
    ct->outlineWidth = 3;
    Object& settings =
        b.screenRect("Setting_Btn", &canvasObj, {1, 1}, {1, 1}, {-90, -90}, {120, 120});
    b.image(settings, "RoundedRect", rgb(0x4fa3d9));
    settings.addComponent<bh::UIButton>();
    Object& gear = b.screenRect("Gear", &settings, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {86, 86});
    b.image(gear, "Gear");
    Object& bar = b.screenRect("LevelBar", &canvasObj, {0.5f, 1}, {0.5f, 1}, {0, -200}, {520, 44});
    b.image(bar, "RoundedRect", {0.2f, 0.14f, 0.1f, 0.5f});
    // Inset by 6 on each side, so the bar's background forms a border; fillAmount then shows 62
    // percent of that inner area.
    Object& fill = b.screenRect("Fill", &bar, {0, 0}, {1, 1}, {}, {-12, -12});
    auto* fi = b.image(fill, "", rgb(0x6fd05a));
    fi->type = bh::UIImageType::Filled;
    fi->fillAmount = 0.62f;
    Object& lvl = b.screenRect("LevelText", &bar, {0, 0}, {1, 1}, {}, {});
    b.text(lvl, "LEVEL 1", 30);
    // Anchored along the bottom edge: 60 units of margin at left and right, 110 high, with its
    // centre 300 above the edge.
    Object& strip =
        b.screenRect("NextLevel_Msg_Panel", &canvasObj, {0, 0}, {1, 0}, {0, 300}, {-120, 110});
    b.image(strip, "RoundedRect", {1, 1, 1, 0.92f});
    Object& msg = b.screenRect("Item_Garbage_throw_Text", &strip, {0, 0}, {1, 1}, {}, {-40, 0});
    auto* mt = b.text(msg, "You can unlock the next level", 46, rgb(0x4a2c1a));
    mt->bestFit = true;

    world.endConstruction(nullptr);
    return scene;
}

}  // namespace app::desktop
