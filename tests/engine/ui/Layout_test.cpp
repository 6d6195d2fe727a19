// Rectangle layout against the parent, the canvas scale for window sizes, and the frames that
// scale and rotation give to children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UIText.h"
#include "tests/engine/ui/UIKit.h"

namespace {

// Takes the lower-left corner and the size. The label tells which table row or step failed, and as
// the checks do not abort, one run reports every side that is wrong.
void expectRect(const bh::UIRect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.width, w, 1e-3f) << what;
    EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

}  // namespace

TEST(UILayout, AnchorsPivotAndOffsetsPlaceARectInItsParent) {
    // The position is the offset of the pivot from the anchor point. The size is added to the span
    // between the anchors, so it is the full size when they coincide and a margin when they
    // stretch.
    struct Case {
        const char* what;
        bh::Vec2 anchorMin, anchorMax, pivot, pos, size;
        bh::UIRect expected;  // in canvas units, y up
    };
    // The canvas is 1080 by 1920. Top-right case: the pivot lands at (1080 - 20, 1920 - 30) =
    // (1060, 1890), and as it is the rectangle's own top-right corner, the lower left is 120 less
    // on both axes: (940, 1770). Stretched case: the width is 1080 - 40 = 1040 and the height 1920
    // - 60 = 1860, centred, which leaves margins of 20 and 30. Last case: the width is 1080 - 100
    // = 980, and the bottom is 960 + 300 - 25 = 1235.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {440, 910, 200, 100}},
        {"top-right corner, pivot there",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {120, 120},
         {940, 1770, 120, 120}},
        {"bottom-left, pivot at its centre",
         {0, 0},
         {0, 0},
         {0.5f, 0.5f},
         {100, 100},
         {80, 40},
         {60, 80, 80, 40}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -60},
         {20, 30, 1040, 1860}},
        {"a strip along the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 200},
         {0, 1720, 1080, 200}},
        {"stretched across, offset up",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0.5f},
         {0, 300},
         {-100, 50},
         {50, 1235, 980, 50}},
    };
    for (const Case& c : cases) {
        // A new kit per row, so that rectangles of earlier rows are not on the canvas.
        uikit::Kit kit;
        bh::Object& o = kit.rect("r", c.anchorMin, c.anchorMax, c.pos, c.size, nullptr, c.pivot);
        kit.ui().layout();
        const auto* rt = o.getComponent<bh::RectTransform>();
        const bh::UIRect& e = c.expected;
        expectRect(rt->canvasRect(), e.x, e.y, e.width, e.height, c.what);
    }
}

TEST(UILayout, ChildrenLayOutInsideTheirParentAndFollowItsScale) {
    uikit::Kit kit;
    bh::Object& panel = kit.rect("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    // Anchored to the middle of the panel's left edge at (340, 960). With the offset of 50 its
    // centre is at x 390, and half its width less is 360.
    bh::Object& icon = kit.rect("Icon", {0, 0.5f}, {0, 0.5f}, {50, 0}, {60, 60}, &panel);
    kit.ui().layout();
    const auto* rt = icon.getComponent<bh::RectTransform>();
    expectRect(rt->canvasRect(), 340 + 20, 960 - 30, 60, 60, "inside the panel");

    // A press effect or a pop tween scales the panel about its pivot; the child goes with it.
    panel.localScale = {0.5f, 0.5f, 1};
    kit.ui().layout();
    // Halved about (540, 960), the panel's left edge moves to 440. The icon's offset shrinks to 25
    // and its half-width to 15, so its left side is at 440 + 25 - 15 = 450.
    expectRect(rt->canvasRect(), 540 - 100 + 10, 960 - 15, 30, 30, "scaled with the panel");

    // Tweens that move a UI object move its local position: an offset in canvas units.
    panel.localScale = {1, 1, 1};
    // The local position is added to what the anchors give and does not replace it: the icon's
    // bottom goes from 930 to 1030.
    panel.localPosition = {0, 100, 0};
    kit.ui().layout();
    expectRect(rt->canvasRect(), 360, 1030, 60, 60, "moved with the panel");
}

TEST(UILayout, AScreenCanvasFitsTheReferenceFrameToTheWindow) {
    struct Case {
        float w, h, match, scale;
    };
    // The scale blends the width ratio and the height ratio by the match value, as powers: (w /
    // 1080)^(1 - match) * (h / 1920)^match. For 1080 by 960 and match 0.5 that is the square root
    // of 1 * 0.5, about 0.7071.
    const Case cases[] = {
        {540, 960, 0.5f, 0.5f},  // the default window: half the reference
        {1080, 1920, 0.5f, 1.0f},       {1080, 960, 0.0f, 1.0f},  // matching width
        {1080, 960, 1.0f, 0.5f},                                  // matching height
        {1080, 960, 0.5f, 0.70710678f},                           // between: the geometric mean
    };
    for (const Case& c : cases) {
        uikit::Kit kit(c.w, c.h);
        // Set before the layout, which is where the scale factor is worked out.
        kit.canvas->getComponent<bh::Canvas>()->matchWidthOrHeight = c.match;
        kit.ui().layout();
        const auto* canvas = kit.canvas->getComponent<bh::Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
        // Whatever the match, the canvas size times the scale must give back the window. At 0.7071
        // the canvas is about 1527 by 1358 units.
        EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), c.w, 1e-2f);
        EXPECT_NEAR(canvas->size().y * canvas->scaleFactor(), c.h, 1e-2f);
    }
}

TEST(UILayout, CanvasAndScreenPointsConvertBothWays) {
    uikit::Kit kit(540, 960);
    kit.ui().layout();
    const auto& canvas = *kit.canvas->getComponent<bh::Canvas>();
    // The canvas's lower-left corner is the window's bottom-left pixel (y grows downward).
    bh::Vec2 p = kit.ui().canvasToScreen(canvas, {0, 0});
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 960);
    // The window is half the reference, so a pixel is 2 units: x is 270 * 2 = 540, and y is
    // flipped first, (960 - 240) * 2 = 1440.
    bh::Vec2 back = kit.ui().screenToCanvas(canvas, {270, 240});
    EXPECT_FLOAT_EQ(back.x, 540);
    EXPECT_FLOAT_EQ(back.y, 1440);
}

TEST(UILayout, ElementsAreListedInDrawingOrderWithTheirGroupsApplied) {
    uikit::Kit kit;
    bh::Object& a = kit.box("A", {100, 100}, {10, 10});
    bh::Object& group = kit.rect("Group", {0, 0}, {1, 1}, {}, {});
    auto* g = kit.add<bh::CanvasGroup>(group);
    // Set on the group alone. The box inside it has no group of its own, so the values found on
    // its element further down were inherited.
    g->alpha = 0.5f;
    g->interactable = false;
    bh::Object& b = kit.box("B", {200, 200}, {10, 10}, &group);
    bh::Object& hidden = kit.box("Hidden", {300, 300}, {10, 10});
    hidden.setActive(false);
    kit.ui().layout();
    // Filled by the layout, so it is read after it. The list starts with the canvas object itself
    // and puts a parent before its children, siblings in the order they were made, and leaves out
    // the inactive box.
    const auto& els = kit.canvas->getComponent<bh::Canvas>()->elements();
    std::vector<std::string> order;
    for (const auto& e : els) order.push_back(e.object->name);
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "A", "Group", "B"}));
    EXPECT_FLOAT_EQ(els.back().alpha, 0.5f);
    EXPECT_FALSE(els.back().interactable);
    EXPECT_EQ(els[1].object, &a);
    EXPECT_EQ(els[3].object, &b);
}

TEST(UILayout, AWorldCanvasFollowsItsTargetEveryFrame) {
    // Built without the kit, whose screen canvas would spoil the check that the list of screen
    // canvases is empty.
    bh::World world;
    world.beginConstruction();
    bh::Object& target = world.createObject("Table");
    bh::Object& bubble = world.createObject("Bubble");
    auto* c = bubble.addComponent<bh::Canvas>();
    c->renderMode = bh::CanvasRenderMode::WorldSpace;
    c->follow = &target;
    c->followOffset = {0, 2.5f, 0};
    bubble.addComponent<bh::RectTransform>()->sizeDelta = {150, 100};
    world.endConstruction(nullptr);
    // The target moves after the canvas has been set up, so a single tick must carry the bubble
    // along: y is 0 + 2.5.
    target.setPosition({3, 0, -4});
    world.tick(1.0 / 60.0);
    EXPECT_EQ(bubble.position(), (bh::Vec3{3, 2.5f, -4}));
    auto& ui = world.system<bh::UISystem>();
    ASSERT_EQ(ui.worldCanvases().size(), 1u);
    // A world canvas takes its size from its own rectangle, not from a window.
    EXPECT_EQ(c->size(), (bh::Vec2{150, 100}));
    EXPECT_TRUE(ui.screenCanvases().empty());
}

TEST(UILayout, AnElementsGraphicIsItsFirstEnabledOne) {
    uikit::Kit kit;
    bh::Object& o = kit.rect("Label", {0, 0}, {0, 0}, {100, 100}, {50, 50});
    auto* image = kit.add<bh::UIImage>(o);
    auto* text = kit.add<bh::UIText>(o);
    // The group is not a graphic, but its alpha must be picked up although it comes after them, so
    // the search for components may not stop at the first graphic.
    auto* group = kit.add<bh::CanvasGroup>(o);  // after the graphics in the list
    group->alpha = 0.25f;
    // Lays out anew on each call so that the latest enabling shows. An element without a graphic
    // also yields null, so a missing element is reported as a failure of its own.
    auto graphicOf = [&]() -> const bh::UIGraphic* {
        kit.ui().layout();
        for (const auto& e : kit.canvas->getComponent<bh::Canvas>()->elements())
            if (e.object == &o) {
                EXPECT_FLOAT_EQ(e.alpha, 0.25f);
                return e.graphic;
            }
        ADD_FAILURE() << "not laid out";
        return nullptr;
    };
    EXPECT_EQ(graphicOf(), image);
    image->setEnabled(false);
    EXPECT_EQ(graphicOf(), text);
    text->setEnabled(false);
    // With both graphics off the object is still listed as an element, just without a graphic.
    EXPECT_EQ(graphicOf(), nullptr);
}

TEST(UILayout, AnElementFollowsComponentsAddedAndRemovedBetweenLayouts) {
    // What the layout found on an object is kept between frames: every change of its
    // components, and a new object in a destroyed one's slot, must show at the next layout.
    uikit::Kit kit;
    // A pointer and not a reference, because it is set to a new object after this one is
    // destroyed.
    bh::Object* o = &kit.rect("Label", {0, 0}, {0, 0}, {100, 100}, {50, 50});
    auto* image = kit.add<bh::UIImage>(*o);
    // Lays out and returns a pointer into the canvas's own list. A later layout may refill that
    // list, so the result is used at once and not stored.
    auto element = [&](const bh::Object* of) -> const bh::UIElement* {
        kit.ui().layout();
        for (const auto& e : kit.canvas->getComponent<bh::Canvas>()->elements())
            if (e.object == of) return &e;
        return nullptr;
    };
    ASSERT_NE(element(o), nullptr);
    EXPECT_EQ(element(o)->graphic, image);
    auto* second = kit.add<bh::UIImage>(*o);
    auto* text = kit.add<bh::UIText>(*o);  // three graphics
    // With the first image off, the second image, added before the text, is the first enabled
    // graphic.
    image->setEnabled(false);
    EXPECT_EQ(element(o)->graphic, second);
    // Removing the second image leaves the text as the next in line, since the first image is
    // still disabled.
    kit.world.destroy(*second);
    kit.frame();
    EXPECT_EQ(element(o)->graphic, text);
    kit.add<bh::CanvasGroup>(*o)->alpha = 0.5f;
    EXPECT_FLOAT_EQ(element(o)->alpha, 0.5f);
    kit.world.destroy(*o);
    kit.frame();
    o = &kit.rect("Plain", {0, 0}, {0, 0}, {10, 10}, {5, 5});
    ASSERT_NE(element(o), nullptr);
    // The new object has neither graphic nor group. The text or the alpha of 0.5 showing up here
    // would be what was remembered about the destroyed one.
    EXPECT_EQ(element(o)->graphic, nullptr);
    EXPECT_FLOAT_EQ(element(o)->alpha, 1.0f);
}

TEST(UILayout, ACanvasInsideAnActiveCanvasIsLaidOutAsPartOfIt) {
    uikit::Kit kit;
    bh::Object& panel = kit.rect("Panel", {0, 0}, {1, 1}, {}, {});
    bh::Object& holder = kit.rect("Holder", {0, 0}, {1, 1}, {}, {}, &panel);
    auto* inner = kit.add<bh::Canvas>(holder);
    // Has no effect while this canvas is part of the outer one. It decides the order in the last
    // check.
    inner->sortingOrder = 5;
    kit.box("Icon", {10, 10}, {5, 5}, &holder);
    auto* outer = kit.canvas->getComponent<bh::Canvas>();
    auto names = [](const bh::Canvas& c) {
        std::vector<std::string> n;
        for (const auto& e : c.elements()) n.push_back(e.object->name);
        return n;
    };
    // Each step changes the outer canvas, then lays out twice (what one layout marks must not
    // outlive it).
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        outer->setEnabled(true);
        kit.ui().layout();
        kit.ui().layout();
        EXPECT_EQ(kit.ui().screenCanvases(), (std::vector<bh::Canvas*>{outer}));
        EXPECT_EQ(names(*outer), (std::vector<std::string>{"Canvas", "Panel", "Holder", "Icon"}));
        // While nested, the inner canvas keeps no elements of its own, so its objects are not
        // listed twice.
        EXPECT_TRUE(inner->elements().empty());

        outer->setEnabled(false);
        kit.ui().layout();
        kit.ui().layout();
        EXPECT_EQ(kit.ui().screenCanvases(), (std::vector<bh::Canvas*>{inner}));
        // On its own the inner canvas lists from the object that carries it downwards, so the
        // panel above is not included.
        EXPECT_EQ(names(*inner), (std::vector<std::string>{"Holder", "Icon"}));
    }
    // A second, enabled Canvas on the outer object does not count: only its first one does.
    auto* second = kit.add<bh::Canvas>(*kit.canvas);
    second->sortingOrder = 1;
    kit.ui().layout();
    // The outer object's first canvas is still disabled from the last round, so the inner canvas
    // stands alone even though the new one above it is enabled. Both are listed, lower sorting
    // order first: 1 before 5.
    EXPECT_EQ(kit.ui().screenCanvases(), (std::vector<bh::Canvas*>{second, inner}));
}
