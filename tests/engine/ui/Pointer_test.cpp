// Hit-testing and the pointer: which graphic a press lands on, clicks, hover and press state,
// and pointer listeners.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UIButton.h"
#include "engine/ui/UIPointerListener.h"
#include "engine/ui/UIText.h"
#include "tests/engine/ui/UIKit.h"

namespace {

// Writes one word per callback into events, so a test can compare the exact order of calls, and a
// missing or extra one, with a plain list.
struct Recorder : bh::Component, bh::UIPointerListener {
    BH_COMPONENT(Recorder)
  public:
    std::vector<std::string> events;
    void OnPointerDown() override { events.push_back("down"); }
    void OnPointerUp() override { events.push_back("up"); }
    void OnPointerClick() override { events.push_back("click"); }
};

// Gives the name of the object hit at a canvas point, or "" when the raycast finds nothing. The
// point goes through kit.px, which runs the layout before converting, so rectangles added or
// changed since the last frame are already in place and the callers need no frame of their own.
std::string hitName(uikit::Kit& kit, bh::Vec2 canvasPoint) {
    bh::Vec2 p = kit.px(canvasPoint);
    const bh::UIElement* e = kit.ui().raycast(p);
    return e ? e->object->name : "";
}

}  // namespace

TEST(UIPointer, ThePressGoesToTheTopmostGraphicThatTakesIt) {
    uikit::Kit kit;
    // Back covers 300 to 700 on both axes and lies under everything added below. A graphic that
    // lets the press through therefore shows up as "Back", which tells it apart from a point that
    // misses the UI.
    kit.box("Back", {500, 500}, {400, 400});
    kit.box("Front", {500, 500}, {100, 100});  // a later sibling is drawn on top
    bh::Object& label = kit.rect("Label", {0, 0}, {0, 0}, {650, 500}, {100, 100});
    kit.add<bh::UIText>(label)->text = "x";  // texts let the pointer through
    // Glass covers 350 to 450 on both axes, inside Back. Its image would take the press if the
    // group on the same object did not turn raycasts off.
    bh::Object& glass = kit.box("Glass", {400, 400}, {100, 100});
    kit.add<bh::CanvasGroup>(glass)->blocksRaycasts = false;
    bh::Object& off = kit.box("Off", {600, 600}, {100, 100});
    off.getComponent<bh::UIImage>()->raycastTarget = false;
    bh::Object& gone = kit.box("Gone", {350, 650}, {60, 60});
    gone.setActive(false);

    struct Case {
        bh::Vec2 at;
        const char* expected;
    };
    // Front covers 450 to 550, so (320, 500) misses it and still lands on Back. The next four
    // points after it are the centres of the label, the glass, the image that is no raycast target
    // and the inactive box. The last two lie outside every rectangle, (-5, 500) even left of the
    // canvas.
    const Case cases[] = {
        {{500, 500}, "Front"}, {{320, 500}, "Back"}, {{650, 500}, "Back"}, {{400, 400}, "Back"},
        {{600, 600}, "Back"},  {{350, 650}, "Back"}, {{900, 900}, ""},     {{-5, 500}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitName(kit, c.at), c.expected) << c.at.x << "," << c.at.y;
}

TEST(UIPointer, AHigherSortingOrderCanvasIsHitFirst) {
    uikit::Kit kit;
    kit.box("Below", {500, 500}, {200, 200});
    // The canvas and its RectTransform are added within one construction block, as Kit does for
    // its own canvas, so the overlay is complete when construction ends.
    kit.world.beginConstruction();
    bh::Object& overlay = kit.world.createObject("Overlay");
    overlay.addComponent<bh::Canvas>()->sortingOrder = 5;
    overlay.addComponent<bh::RectTransform>();
    kit.world.endConstruction(&overlay);
    kit.box("Above", {500, 500}, {50, 50}, &overlay);
    EXPECT_EQ(hitName(kit, {500, 500}), "Above");
    // Above covers 475 to 525 and Below 400 to 600. At x = 580 the higher canvas has no graphic,
    // so the press falls through to the lower one.
    EXPECT_EQ(hitName(kit, {580, 500}), "Below");
    // The order is changed on a live canvas with no frame in between, so the next raycast has to
    // use the new value and not one kept from earlier.
    overlay.getComponent<bh::Canvas>()->sortingOrder = -5;
    EXPECT_EQ(hitName(kit, {500, 500}), "Below");
}

TEST(UIPointer, AScaledOrTurnedRectIsHitWhereItIsDrawn) {
    uikit::Kit kit;
    bh::Object& b = kit.box("Bar", {500, 500}, {400, 40});
    b.localScale = {0.5f, 1, 1};  // now 200 wide
    // Scaled by 0.5 about its centre, the bar covers x 400 to 600. So 590 hits, while 650 misses
    // although it is inside the unscaled 300 to 700.
    EXPECT_EQ(hitName(kit, {590, 500}), "Bar");
    EXPECT_EQ(hitName(kit, {650, 500}), "");
    b.localScale = {1, 1, 1};
    b.setLocalEulerAngles({0, 0, 90});  // standing up: 40 wide, 400 high
    // Turned by 90 degrees, the bar covers x 480 to 520 and y 300 to 700. The hit at y = 680 and
    // the miss at x = 650 would swap if the rotation were ignored.
    EXPECT_EQ(hitName(kit, {500, 680}), "Bar");
    EXPECT_EQ(hitName(kit, {650, 500}), "");
}

TEST(UIPointer, AClickIsAPressAndAReleaseOverTheSameButton) {
    uikit::Kit kit;
    bh::Object& o = kit.box("Start", {540, 300}, {300, 120});
    auto* button = kit.add<bh::UIButton>(o);
    // Anchors from 0 to 1 with no size of its own stretch the label over the whole button, so its
    // image is the topmost graphic at every point of the button. Each click below reaches the
    // button through this child.
    bh::Object& label = kit.rect("Label", {0, 0}, {1, 1}, {}, {}, &o);
    kit.add<bh::UIImage>(label);  // a picture on the button still clicks the button
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    kit.frame();

    kit.click({540, 300});
    EXPECT_EQ(clicks, 1);

    // The steps of kit.click are done by hand here, to look at the pressed state in between and to
    // release at another point. The button covers y 240 to 360, so y = 900 is well outside it.
    kit.ui().pointerDown(kit.px({540, 300}));
    EXPECT_TRUE(button->isPressed());
    kit.ui().pointerMove(kit.px({540, 900}));  // dragged off
    kit.ui().pointerUp(kit.px({540, 900}));
    EXPECT_EQ(clicks, 1) << "released elsewhere: no click";
    EXPECT_FALSE(button->isPressed());

    kit.ui().pointerDown(kit.px({540, 900}));
    kit.ui().pointerUp(kit.px({540, 300}));
    EXPECT_EQ(clicks, 1) << "pressed elsewhere: no click";
}

// Each case switches the button off in another way, then tries both routes to a click: the pointer
// and press() from code. Neither may run the listener.
TEST(UIPointer, ButtonsThatMayNotReactIgnoreClicksAndPresses) {
    struct Case {
        const char* what;
        void (*setUp)(bh::Object& button, bh::Object& panel);
    };
    const Case cases[] = {
        {"not interactable",
         [](bh::Object& b, bh::Object&) { b.getComponent<bh::UIButton>()->interactable = false; }},
        {"disabled",
         [](bh::Object& b, bh::Object&) { b.getComponent<bh::UIButton>()->setEnabled(false); }},
        {"its object hidden", [](bh::Object& b, bh::Object&) { b.setActive(false); }},
        {"in a group that forbids interaction",
         [](bh::Object&, bh::Object& p) {
             p.getComponent<bh::CanvasGroup>()->interactable = false;
         }},
    };
    for (const Case& c : cases) {
        uikit::Kit kit;
        bh::Object& panel = kit.rect("Panel", {0, 0}, {1, 1}, {}, {});
        kit.add<bh::CanvasGroup>(panel);
        bh::Object& o = kit.box("Button", {540, 300}, {300, 120}, &panel);
        auto* button = kit.add<bh::UIButton>(o);
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        kit.frame();
        // The change comes after the first frame and right before the click. The button has been
        // usable until then, so its state must be checked at the time of the click and not just at
        // start.
        c.setUp(o, panel);
        kit.click({540, 300});
        EXPECT_FALSE(button->press()) << c.what;
        EXPECT_EQ(clicks, 0) << c.what;
    }
}

// The first listener clears the list while it is being run. The press must finish with the
// listeners it began with: 2 still runs although it was just removed, and 3, added during the
// press, waits for the next one. The second press then finds 3 alone, which gives 1, 2, 3.
TEST(UIPointer, PressByCodeRunsEveryListenerOnceEvenIfOneClearsTheList) {
    uikit::Kit kit;
    bh::Object& o = kit.box("B", {100, 100}, {50, 50});
    auto* button = kit.add<bh::UIButton>(o);
    std::vector<int> ran;
    button->onClick.AddListener([&] {
        ran.push_back(1);
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([&] { ran.push_back(3); });
    });
    button->onClick.AddListener([&] { ran.push_back(2); });
    EXPECT_TRUE(button->press());
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(button->press());
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(UIPointer, HoverAndPressTintTheButton) {
    uikit::Kit kit;
    bh::Object& o = kit.box("B", {540, 960}, {200, 200});
    auto* button = kit.add<bh::UIButton>(o);
    kit.frame();
    // No frame runs between the pointer calls and the checks, so tint() has to follow the button's
    // state at once. While the pointer is both over the button and down, the pressed colour wins
    // over the highlighted one.
    EXPECT_EQ(button->tint(), button->normalColor);
    kit.ui().pointerMove(kit.px({540, 960}));
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(button->tint(), button->highlightedColor);
    kit.ui().pointerDown(kit.px({540, 960}));
    EXPECT_EQ(button->tint(), button->pressedColor);
    kit.ui().pointerUp(kit.px({540, 960}));
    kit.ui().pointerMove(kit.px({10, 10}));
    EXPECT_FALSE(button->isHovered());
    button->interactable = false;
    EXPECT_EQ(button->tint(), button->disabledColor);
}

TEST(UIPointer, ListenersHearDownUpAndClickOnTheObjectThatTakesThePress) {
    uikit::Kit kit;
    bh::Object& o = kit.box("B", {540, 960}, {200, 200});
    kit.add<bh::UIButton>(o);
    auto* rec = kit.add<Recorder>(o);
    // The icon is a child drawn over the button's centre, so the press hits the icon first. The
    // recorder on the parent must still hear it, because the button there is what takes the press.
    bh::Object& icon = kit.box("Icon", {540, 960}, {50, 50}, &o);
    kit.frame();
    (void)icon;
    kit.click({540, 960});
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up", "click"}));
    rec->events.clear();
    kit.ui().pointerDown(kit.px({540, 960}));
    // Released away from the button, the listener still hears "up", so whatever it began on "down"
    // can be ended. What is left out is the click.
    kit.ui().pointerUp(kit.px({100, 100}));
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up"}));
}

TEST(UIPointer, PressesOutsideTheUIAreNotTaken) {
    uikit::Kit kit;
    kit.box("B", {540, 960}, {200, 200});
    // The return value tells the caller whether the UI took the event. The box covers x 440 to 640
    // and y 860 to 1060, so (100, 100) hits nothing and both calls return false.
    EXPECT_FALSE(kit.ui().pointerDown(kit.px({100, 100})));
    EXPECT_FALSE(kit.ui().pointerUp(kit.px({100, 100})));
    EXPECT_TRUE(kit.ui().pointerDown(kit.px({540, 960})));
    EXPECT_TRUE(kit.ui().pointerUp(kit.px({540, 960})));
}
