/*
 * Drives the native controls with setters and simulated touches, then checks their layout, values
 * and callbacks. Touch points are in world coordinates, so each control that gets touched is first
 * added to the scene, while pure layout checks do without it. Sizes that depend on the font are
 * compared with a measured single line or a loose bound; the other layouts are checked to the
 * exact number. The y axis points up, so the first row or button has the greatest y.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ControlTestScene.h"
#include "platform/engine/Director.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/native/YRBagGridBox.h"
#include "platform/native/YRCheckBox.h"
#include "platform/native/YRControlFactory.h"
#include "platform/native/YRControlSlider.h"
#include "platform/native/YRJoyRocker.h"
#include "platform/native/YRLabel.h"
#include "platform/native/YRProgressBar.h"
#include "platform/native/YRRichBox.h"
#include "platform/native/YRRichLabel.h"
#include "platform/native/YRTabView.h"

namespace yr {
namespace {

class ControlsTest : public ControlTestScene {
  protected:
    // The preferred size alone decides the layout, as the sprite is created without a picture.
    static ControlButton::Ptr tab(Size s) {
        auto b = ControlButton::create(Scale9Sprite::create());
        b->setPreferredSize(s);
        return b;
    }
};

TEST_F(ControlsTest, LabelWrapsAtItsWidthAndReportsTheWrappedSize) {
    auto l = YRLabel::create("一二三四五六七八九十一二三四五六七八九十", "Arial", 20, {255, 0, 0});
    EXPECT_EQ(l->getColor(), (Color3B{255, 0, 0}));
    // Measured here so that the wrapping checks do not depend on the metrics of a particular font.
    float oneLine = l->getContentSize().height;
    EXPECT_GT(l->getContentSize().width, 100);
    // A height of 0 sets no limit: the text wraps at 100, and getDimensions then reports the
    // height it came to instead of the 0.
    l->setDimensions({100, 0});
    EXPECT_FLOAT_EQ(l->getDimensions().width, 100);
    EXPECT_GT(l->getDimensions().height, oneLine * 2);
    EXPECT_EQ(l->getDimensions().height, l->getContentSize().height);
    // A width of 0 turns wrapping off again. The dimensions then read 0 by 0, while the content
    // size still follows the text.
    l->setDimensions({0, 0});
    l->setString("short");
    EXPECT_FLOAT_EQ(l->getContentSize().height, oneLine);
    EXPECT_EQ(l->getDimensions(), Size(0, 0));
}

TEST_F(ControlsTest, RichLabelCallsTheHandlerForATapOnALinkOnly) {
    auto r = YRRichLabel::create();
    r->setFontSize(20);
    r->setGaps(0);
    r->appendFormatText("<font color='#ffffff' size='20'>联系我们 </font>");
    r->appendFormatText(
        "<font color='#00ff00' size='20'><a data='sendMail' line='true'>mail</a></font>");
    r->setPosition(400, 300);
    scene->addChild(r);
    EXPECT_EQ(r->plainText(), "联系我们 mail");
    auto areas = r->linkAreas();
    // An assertion, because the lines below index areas[0].
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].data, "sendMail");
    EXPECT_TRUE(areas[0].underline);
    EXPECT_GT(areas[0].box.getMinX(), 40);  // after the plain text
    std::vector<std::string> got;
    r->setEventHandler([&](const std::string& data, const Touch& t) {
        got.push_back(data);
        EXPECT_GT(t.location.x, 0);
    });
    // Link boxes are in the label's own coordinates, but taps need world ones. An x of 5 is on the
    // plain text, as the link starts beyond 40.
    Vec2 onLink = r->convertToWorldSpace({areas[0].box.getMidX(), areas[0].box.getMidY()});
    Vec2 onText = r->convertToWorldSpace({5, areas[0].box.getMidY()});
    touches().tap(onLink);
    EXPECT_TRUE(got.empty());  // touches are off until switched on
    r->setTouchEnabled(true);
    touches().tap(onText);
    touches().tap(onLink);
    touches().touchBegan(0, onLink);
    touches().touchEnded(0, onText);  // released off the link
    // Of the four gestures one counts: the tap made while touches were off, the tap on plain text
    // and the press released off the link add nothing.
    EXPECT_EQ(got, (std::vector<std::string>{"sendMail"}));
    // Escaped server text stays text; clearAll empties the label.
    r->clearAll();
    // Entities must be decoded after the tags are parsed; otherwise this text would turn into a
    // link.
    r->appendFormatText("&lt;a data='x'&gt;hi&lt;/a&gt;");
    EXPECT_TRUE(r->linkAreas().empty());
    EXPECT_EQ(r->plainText(), "<a data='x'>hi</a>");
    r->clearAll();
    EXPECT_EQ(r->getContentSize(), Size(0, 0));
    // The factory's kind "RichLabel" gives the same control.
    auto made = std::dynamic_pointer_cast<YRRichLabel>(YRControlFactory::create("RichLabel"));
    // The cast gives null for a control of another kind, so this checks the type as well as the
    // creation.
    ASSERT_TRUE(made);
    made->appendFormatText("<font size='18'>x</font>");
    EXPECT_EQ(made->plainText(), "x");
    EXPECT_EQ(YRControlFactory::create("NoSuchKind"), nullptr);
}

TEST_F(ControlsTest, RichLabelWrapsAtItsDimensionsAndUsesTheDefaultSize) {
    auto r = YRRichLabel::create();
    r->setFontSize(18);
    // The tag names no size, so the 18 from setFontSize applies.
    r->appendFormatText("<font  >一二三四五六七八九十一二三四五六七八九十</font>");
    float oneLine = r->getContentSize().height;
    r->setDimensions({90, 0});
    EXPECT_LE(r->getContentSize().width, 90);
    EXPECT_GT(r->getContentSize().height, oneLine * 2);
    r->appendFormatText("<font size='40'>大</font>");
    EXPECT_GT(r->getContentSize().height, oneLine * 3);
}

TEST_F(ControlsTest, TabViewLaysOutButtonsAndKeepsOneSelected) {
    // The middle button is smaller than its neighbours, so that centring shows in its position.
    std::vector<ControlButton::Ptr> buttons = {tab({100, 40}), tab({80, 30}), tab({100, 40})};
    int ownPresses = 0;
    buttons[1]->addHandleOfControlEvent([&](ControlButton*, int) { ++ownPresses; },
                                        kControlEventTouchUpInside);
    auto v = YRTabView::create(buttons, 10, tab_vertical);
    // With the anchor at the lower left corner, the button boxes below can be used directly as
    // touch points.
    v->setAnchorPoint({0, 0});
    scene->addChild(v);
    // As wide as the widest button, and 40 + 30 + 40 plus two gaps of 10 high.
    EXPECT_EQ(v->getContentSize(), Size(100, 130));
    // Top to bottom, centred across.
    EXPECT_EQ(buttons[0]->getBoundingBox(), Rect(0, 90, 100, 40));
    // x is (100 - 80) / 2 = 10; y is 90 - 10 - 30 = 50, one gap below the first button.
    EXPECT_EQ(buttons[1]->getBoundingBox(), Rect(10, 50, 80, 30));
    EXPECT_EQ(buttons[2]->getBoundingBox(), Rect(0, 0, 100, 40));
    EXPECT_EQ(v->getSelIndex(), 0);
    EXPECT_TRUE(buttons[0]->isSelected());
    // Inside the second button, which spans 10 to 90 across and 50 to 80 up.
    touches().tap({50, 65});
    EXPECT_EQ(v->getSelIndex(), 1);
    EXPECT_EQ(ownPresses, 1);  // the owner's handler still runs
    EXPECT_FALSE(buttons[0]->isSelected());
    v->setSelControl(buttons[2]);
    EXPECT_EQ(v->getSelControl(), buttons[2]);
    v->setSelIndex(7);  // out of range: unchanged
    EXPECT_EQ(v->getSelIndex(), 2);
    auto h = YRTabView::create({tab({50, 20}), tab({60, 30})}, 5, tab_horizontal);
    // 50 + 5 + 60 wide and as high as the tallest button; the second one starts at 55.
    EXPECT_EQ(h->getContentSize(), Size(115, 30));
    EXPECT_EQ(h->getControls()[1]->getBoundingBox(), Rect(55, 0, 60, 30));
}

TEST_F(ControlsTest, CheckBoxTogglesOnTapAndCallsItsAction) {
    auto box = YRCheckBox::create();
    int calls = 0;
    // The missing frame makes initControl return false, yet the action is installed all the same,
    // as the tap below shows. The size is then set by hand to give the box an area to touch.
    EXPECT_FALSE(box->initControl("no_such_frame.png", "", [&](YRCheckBox* b) {
        ++calls;
        // The state has already flipped when the action runs.
        EXPECT_TRUE(b->getSelect());
    }));
    box->setContentSize({30, 30});
    box->setPosition(100, 100);
    scene->addChild(box);
    box->setSelect(false);
    EXPECT_EQ(calls, 0);  // set by code: silent
    touches().tap({100, 100});
    EXPECT_TRUE(box->getSelect());
    EXPECT_EQ(calls, 1);
    // Far outside the 30 by 30 box, so the selection stays.
    touches().tap({200, 200});
    EXPECT_TRUE(box->getSelect());
}

TEST_F(ControlsTest, ProgressSliderRockerAndGridKeepTheirValuesInRange) {
    auto bar = YRProgressBar::create(Scale9Sprite::create(), {200, 20}, Scale9Sprite::create());
    bar->setPercentage(25);
    // 25 percent of the full width of 200.
    EXPECT_FLOAT_EQ(bar->getBar()->getPreferredSize().width, 50);
    bar->setPercentage(250);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    // NaN compares false with both limits, so it needs handling apart from the clamp; it counts as
    // 0.
    bar->setPercentage(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
    EXPECT_EQ(YRProgressBar::create(nullptr, {1, 1}), nullptr);

    auto slider = YRControlSlider::create(Scale9Sprite::create(), Scale9Sprite::create(),
                                          Sprite::create(), {200, 20});
    slider->setMaximumValue(10);
    slider->setAnchorPoint({0, 0});
    slider->setPosition(100, 100);
    scene->addChild(slider);
    std::vector<float> values;
    slider->setHandler([&](YRControlSlider*, float v) { values.push_back(v); });
    touches().touchBegan(0, {150, 110});
    touches().touchMoved(0, {500, 110});
    touches().touchEnded(0, {500, 110});
    // x = 150 is 50 along a track of 200, a quarter of the range 0 to 10, hence 2.5. x = 500 is
    // past the end and gives the maximum. The release at the same point reports nothing more.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 10}));

    auto knob = Node::create(), base = Node::create();
    base->setContentSize({100, 100});
    auto rocker = YRJoyRocker::create(40, knob, base, false);
    rocker->setAnchorPoint({0, 0});
    scene->addChild(rocker);
    // Starting values that no expected report has, so a handler that was never called shows up.
    float deg = -1, strength = -1;
    rocker->setHandler([&](YRJoyRocker*, float d, float s) { deg = d, strength = s; });
    touches().touchBegan(0, {50, 60});
    // The centre is at (50, 50), so this pulls 450 straight up. The angle is 90 degrees, the knob
    // stops at the radius of 40, and the strength is at its full value of 1.
    touches().touchMoved(0, {50, 500});
    EXPECT_FLOAT_EQ(deg, 90);
    EXPECT_FLOAT_EQ(strength, 1);
    EXPECT_EQ(rocker->getKnobOffset(), Vec2(0, 40));
    touches().touchEnded(0, {50, 500});
    EXPECT_FLOAT_EQ(strength, 0);
    // A rocker needs a radius above 0.
    EXPECT_EQ(YRJoyRocker::create(0, knob, base, true), nullptr);

    auto grid = YRBagGridBox::create();
    grid->setColumns(3);
    grid->setSlotSize({50, 50});
    grid->setMargin(5);
    grid->addSlots(7);
    grid->setUnlockedCount(5);
    // Three columns of 50 with two gaps and a margin on both sides make 170. Seven slots need
    // three rows, so the height is the same.
    EXPECT_EQ(grid->getGridSize(), Size(5 + 150 + 10 + 5, 5 + 150 + 10 + 5));
    // The first row is at the top: 170 - 5 - 50 = 115.
    EXPECT_EQ(grid->getSlot(0)->getPosition(), Vec2(5, 115));
    // Slot 4 is the second column of the second row, so each coordinate is one step of 55 from
    // slot 0: 5 + 55 and 115 - 55.
    EXPECT_EQ(grid->getSlot(4)->getPosition(), Vec2(60, 60));
    EXPECT_EQ(grid->slotAt({62, 70}), 4);
    // Five unlocked slots are 0 to 4, so 5 is the first locked one.
    EXPECT_TRUE(grid->isLocked(5));
    EXPECT_FALSE(grid->isLocked(4));
    // Seven slots end at index 6.
    EXPECT_EQ(grid->getSlot(7), nullptr);
}

TEST_F(ControlsTest, RichBoxGrowsAndShowsItsNewestText) {
    auto box = YRRichBox::create({200, 50});
    for (int i = 0; i < 10; ++i) box->appendFormatText("<font size='20'>line\n</font>");
    // More than three times the height of the view, so there is something to scroll.
    EXPECT_GT(box->getContainerSize().height, 150);
    EXPECT_EQ(box->getContentOffset(), Vec2(0, 0));  // the bottom of the content in view
    box->clearAll();
    // An emptied box keeps a container of the view's size, not one of zero.
    EXPECT_EQ(box->getContainerSize(), Size(200, 50));
}

}  // namespace
}  // namespace yr
