// Toggles, sliders, drop-downs and the touch joystick.
#include <gtest/gtest.h>

#include "engine/ui/UIDropdown.h"
#include "engine/ui/UIJoystick.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIToggle.h"
#include "tests/engine/ui/UIKit.h"

TEST(UIControls, AToggleFlipsOnClickAndShowsItsGraphicWhileOn) {
    uikit::Kit kit;
    bh::Object& o = kit.box("Sound", {300, 300}, {120, 120});
    bh::Object& on = kit.box("On", {300, 300}, {80, 80}, &o);
    // The toggle starts out on: its graphic shows after the first frame, and the first click turns
    // it off.
    auto* t = kit.add<bh::UIToggle>(o);
    t->graphic = &on;
    std::vector<bool> heard;
    t->onValueChanged.AddListener([&](bool v) { heard.push_back(v); });
    kit.frame();
    EXPECT_TRUE(on.activeSelf());
    kit.click({300, 300});
    EXPECT_FALSE(t->isOn);
    EXPECT_FALSE(on.activeSelf());
    kit.click({300, 300});
    EXPECT_TRUE(t->isOn);
    t->setIsOn(true);          // no change, no event
    t->setIsOn(false, false);  // a change without telling
    // The two entries come from the clicks. Setting the same value again and the silent change
    // added nothing, yet the silent change still hides the graphic.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_FALSE(on.activeSelf());
}

TEST(UIControls, ASliderTakesItsValueFromWhereItIsPressedAndDragged) {
    uikit::Kit kit;
    bh::Object& o = kit.box("Volume", {540, 960}, {400, 40});  // x from 340 to 740
    bh::Object& fill = kit.rect("Fill", {0, 0}, {1, 1}, {}, {}, &o);
    auto* s = kit.add<bh::UISlider>(o);
    s->minValue = 0;
    s->maxValue = 10;
    s->fillRect = fill.getComponent<bh::RectTransform>();
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    kit.frame();

    // The value is the pressed point's share of the slider's width: (440 - 340) / 400 = 0.25 of
    // the range 0 to 10, so 2.5. The move to 640 gives 300 / 400, so 7.5.
    kit.ui().pointerDown(kit.px({440, 960}));
    EXPECT_FLOAT_EQ(s->value(), 2.5f);
    kit.ui().pointerMove(kit.px({640, 960}));
    EXPECT_FLOAT_EQ(s->value(), 7.5f);
    kit.ui().pointerMove(kit.px({900, 960}));  // past the end: clamped
    EXPECT_FLOAT_EQ(s->value(), 10.0f);
    kit.ui().pointerUp(kit.px({900, 960}));
    kit.ui().pointerMove(kit.px({340, 960}));  // not held: no change
    EXPECT_FLOAT_EQ(s->value(), 10.0f);
    // One entry per change of value: neither the release nor the move after it reports anything.
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10.0f}));
    EXPECT_FLOAT_EQ(fill.getComponent<bh::RectTransform>()->anchorMax.x, 1.0f);

    s->wholeNumbers = true;
    // The value is rounded to 3 first, and the fill follows the rounded value: 3 / 10 = 0.3, not
    // 0.34.
    s->setValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3.0f);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.3f);
    EXPECT_FLOAT_EQ(fill.getComponent<bh::RectTransform>()->anchorMax.x, 0.3f);
}

TEST(UIControls, ASliderLoadedWithAValueKeepsItOnceItsRangeIsKnown) {
    uikit::Kit kit;
    bh::Object& o = kit.box("Slider", {540, 960}, {400, 40});
    auto* s = kit.add<bh::UISlider>(o);
    // The maximum is raised after this call, so cutting the value to the range here would judge 40
    // by the range the slider starts with.
    s->setLoadedValue(40);  // scene data may set the value before the range
    s->maxValue = 100;
    kit.frame();
    EXPECT_FLOAT_EQ(s->value(), 40);
}

TEST(UIControls, ADropdownOpensChoosesAndClosesOnClicksOutside) {
    uikit::Kit kit;
    bh::Object& o = kit.box("Quality", {540, 1000}, {300, 80});  // options below: 920, 840, 760
    bh::Object& caption = kit.rect("Caption", {0, 0}, {1, 1}, {}, {}, &o);
    auto* text = kit.add<bh::UIText>(caption);
    auto* d = kit.add<bh::UIDropdown>(o);
    d->options = {"Low", "Medium", "High"};
    d->captionText = text;
    std::vector<int> heard;
    d->onValueChanged.AddListener([&](int v) { heard.push_back(v); });
    kit.frame();
    // The caption shows the first option before anything has been chosen, and this is not reported
    // as a change.
    EXPECT_EQ(text->text, "Low");

    kit.click({540, 1000});
    // Stops the test if the list is shut, since the clicks below aim at its rows.
    ASSERT_TRUE(d->isExpanded());
    EXPECT_EQ(kit.ui().openDropdown(), d);
    // Rows are as tall as the control and counted from 0, so their centres are 1000 - 80 = 920 for
    // row 0, 840 for row 1 and 760 for row 2. The click at 760 therefore picks "High".
    EXPECT_EQ(d->optionAt({540, 840}), 1);
    kit.click({540, 760});
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(d->value, 2);
    EXPECT_EQ(text->text, "High");

    kit.click({540, 1000});
    kit.click({100, 100});  // outside: closes, nothing chosen
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(d->value, 2);
    // Opening the list and closing it from outside add no events to the one for the choice.
    EXPECT_EQ(heard, (std::vector<int>{2}));
}

TEST(UIControls, TheJoystickStartsWhereTheDragStartsAndReadsAtMostFullTilt) {
    uikit::Kit kit;
    // Covers the lower 80 percent of the canvas, so the points pressed and dragged to below start
    // inside it, and the base is placed by the press.
    bh::Object& area = kit.rect("TouchControl_Panel", {0, 0}, {1, 0.8f}, {}, {});
    kit.add<bh::UIImage>(area)->color = {1, 1, 1, 0};  // invisible, still takes the pointer
    auto* j = kit.add<bh::UIJoystick>(area);
    // The drag distance, in canvas units, that means full tilt: 50 units to the right read as 0.5.
    j->range = 100;
    kit.frame();

    kit.ui().pointerDown(kit.px({300, 400}));
    ASSERT_TRUE(j->isDragging());
    EXPECT_EQ(j->basePosition(), (bh::Vec2{300, 400}));
    kit.ui().pointerMove(kit.px({350, 400}));
    EXPECT_NEAR(j->value().x, 0.5f, 1e-5f);
    EXPECT_NEAR(j->value().y, 0.0f, 1e-5f);
    kit.ui().pointerMove(kit.px({300, 700}));  // far up: full tilt, straight up
    EXPECT_NEAR(j->value().x, 0.0f, 1e-5f);
    EXPECT_NEAR(j->value().y, 1.0f, 1e-5f);
    // The drag went 300 units up, but the knob stops at the range: 400 + 100 = 500.
    EXPECT_EQ(j->knobPosition(), (bh::Vec2{300, 500}));
    kit.ui().pointerUp(kit.px({300, 700}));
    EXPECT_FALSE(j->isDragging());
    EXPECT_EQ(j->value(), (bh::Vec2{0, 0}));

    // Hidden mid-drag (the panel closes): the joystick lets go.
    kit.ui().pointerDown(kit.px({300, 400}));
    kit.ui().pointerMove(kit.px({400, 400}));
    // The checks follow without a frame in between, so switching the panel off must itself end the
    // drag and reset the value.
    area.setActive(false);
    EXPECT_EQ(j->value(), (bh::Vec2{0, 0}));
    EXPECT_FALSE(j->isDragging());
}
