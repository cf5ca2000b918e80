/*
 * Exercises the button control in a test scene, partly through the touch dispatcher and partly by
 * calling its touch methods directly. Dispatcher tests cover who gets a touch and which events a
 * press produces, recorded as a list of event numbers. Direct calls check the touch area, the zoom
 * and the look of each state without other nodes competing. A press begun directly has to be ended
 * or cancelled before the next one starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ControlTestScene.h"
#include "platform/engine/ControlButton.h"
#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/TouchDispatcher.h"

namespace yr {
namespace {

class ControlButtonTest : public ControlTestScene {
  protected:
    // A 100 x 40 button centred at (200, 200): box (150, 180)-(250, 220).
    ControlButton::Ptr button(std::vector<int>* events = nullptr) {
        auto b = ControlButton::create(Scale9Sprite::create());
        b->setPreferredSize({100, 40});
        b->setPosition(200, 200);
        scene->addChild(b);
        // The handler is registered for a mask of events and receives one event number per call.
        // It keeps only the raw pointer, so the vector must outlive the events the button sends.
        if (events)
            b->addHandleOfControlEvent([events](ControlButton*, int ev) { events->push_back(ev); },
                                       0x1ff);
        return b;
    }
};

int count(const std::vector<int>& v, int ev) {
    return int(std::count(v.begin(), v.end(), ev));
}

TEST_F(ControlButtonTest, LowerPriorityNumberWinsAndBeatsTheViewLayer) {
    // A swallowing full-screen view layer at -127 must not keep touches from its buttons.
    auto view = Layer::create();
    int viewTouches = 0;
    view->registerScriptTouchHandler(
        [&](const std::string& phase, float, float) {
            // Adds one for "began" only, so a whole tap counts once. Returning true claims the
            // touch for the layer.
            viewTouches += phase == "began";
            return true;
        },
        false, -127, true);
    scene->addChild(view);
    std::vector<int> a, b;
    auto first = button(&a);
    auto second = button(&b);
    // Both buttons cover the same spot, so priority alone must decide: -200 is asked before the
    // default.
    second->setTouchPriority(-200);
    touches().tap({200, 200});
    EXPECT_EQ(count(b, kControlEventTouchUpInside), 1);
    EXPECT_EQ(count(a, kControlEventTouchUpInside), 0);
    EXPECT_EQ(viewTouches, 0);
    // The counts add up over the taps. With the second button hidden, the same point now reaches
    // the first.
    second->setVisible(false);
    touches().tap({200, 200});
    EXPECT_EQ(count(a, kControlEventTouchUpInside), 1);
    first->setEnabled(false);
    touches().tap({200, 200});
    EXPECT_EQ(viewTouches, 1);  // nothing left to take it but the view
    // The first button beat the view at -127 with its default priority, which nothing here has
    // changed.
    EXPECT_EQ(first->getTouchPriority(), kControlDefaultTouchPriority);
}

TEST_F(ControlButtonTest, TouchAreaGrowsByTheDeltas) {
    auto b = button();
    b->setTouchAreaDelta(8, 8, 12, 1);  // left, right, top, bottom
    struct Case {
        Vec2 p;
        bool claimed;
    } cases[] = {
        {{142, 200}, true}, {{141.5f, 200}, false},  // left edge 150 - 8
        {{258, 200}, true}, {{258.5f, 200}, false},  // right edge 250 + 8
        {{200, 232}, true}, {{200, 232.5f}, false},  // top edge 220 + 12
        {{200, 179}, true}, {{200, 178.5f}, false},  // bottom edge 180 - 1
    };
    // Edges are inclusive: x = 142 is claimed and 141.5 is not. A negative-looking growth is just
    // a larger box, with y counted upwards.
    for (auto& c : cases) {
        bool got = b->onTouchBegan(c.p);
        EXPECT_EQ(got, c.claimed) << c.p.x << "," << c.p.y;
        // A button follows one touch at a time, so a claimed touch is released before the next
        // case tries its point.
        if (got) b->onTouchCancelled(c.p);
    }
}

TEST_F(ControlButtonTest, PressZoomsFromTheCurrentScaleAndRestoresIt) {
    auto b = button();
    b->setScale(1.5f);
    ASSERT_TRUE(b->onTouchBegan({200, 200}));
    // The press multiplies the scale it finds by 1.1, so 1.5 becomes 1.65. Zooming to a fixed 1.1
    // would make this button shrink.
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.65f);
    EXPECT_TRUE(b->isHighlighted());
    b->onTouchMoved({400, 400});  // dragged off: back to normal size
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.5f);
    // Coming back inside zooms again from the remembered 1.5, not from an already zoomed value, so
    // repeated drags do not add up.
    b->onTouchMoved({201, 201});
    EXPECT_FLOAT_EQ(b->getScaleY(), 1.65f);
    b->onTouchEnded({201, 201});
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(b->getScaleY(), 1.5f);
    b->setZoomOnTouchDown(false);
    // With zooming off the press is still claimed, and only the scale stays as it was.
    ASSERT_TRUE(b->onTouchBegan({200, 200}));
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.5f);
    b->onTouchEnded({200, 200});
}

TEST_F(ControlButtonTest, OnePressPerTouchAndOnlyOnReleaseInside) {
    std::vector<int> ev;
    auto b = button(&ev);
    // Out and back in, released inside: one press.
    touches().touchBegan(1, {200, 200});
    touches().touchBegan(2, {210, 200});  // a second finger is not taken
    touches().touchMoved(1, {400, 200});
    touches().touchMoved(1, {205, 205});
    touches().touchEnded(2, {210, 200});
    touches().touchEnded(1, {205, 205});
    // The whole list is compared, so it also proves that the second finger's touch and release
    // added nothing.
    EXPECT_EQ(ev, (std::vector<int>{kControlEventTouchDown, kControlEventTouchDragExit,
                                    kControlEventTouchDragEnter, kControlEventTouchUpInside}));
    ev.clear();
    touches().touchBegan(1, {200, 200});
    touches().touchEnded(1, {300, 300});
    EXPECT_EQ(count(ev, kControlEventTouchUpInside), 0);
    EXPECT_EQ(count(ev, kControlEventTouchUpOutside), 1);
    // Disabled or hidden while pressed: no press.
    ev.clear();
    touches().touchBegan(1, {200, 200});
    // Disabling drops the press in progress, and enabling the button again before the release does
    // not bring it back.
    b->setEnabled(false);
    b->setEnabled(true);
    touches().touchEnded(1, {200, 200});
    EXPECT_EQ(count(ev, kControlEventTouchUpInside), 0);
    // Cancelled: no press either.
    touches().touchBegan(1, {200, 200});
    touches().touchCancelled(1, {200, 200});
    // The log was last cleared before the disabled case, so a count of exactly 1 also shows that
    // disabling sent no cancel event of its own.
    EXPECT_EQ(count(ev, kControlEventTouchCancel), 1);
    EXPECT_EQ(count(ev, kControlEventTouchUpInside), 0);
}

TEST_F(ControlButtonTest, HandlerMayRemoveTheButtonAndReplacingAHandlerKeepsOne) {
    auto b = button();
    int presses = 0;
    b->addHandleOfControlEvent([&](ControlButton*, int) { ++presses; }, kControlEventTouchUpInside);
    // Same event as the handler above, which this one replaces. If both were kept, the tap would
    // count 2 presses.
    b->addHandleOfControlEvent(
        [&](ControlButton* sender, int) {
            ++presses;
            // Works on sender because the local b is already reset when this runs.
            sender->removeFromParent();  // a box closed by its own button
        },
        kControlEventTouchUpInside);
    // After b.reset() the test holds no owning pointer. The button has to survive its own handler,
    // then be gone once a frame has run.
    std::weak_ptr<ControlButton> weak = b;
    b.reset();
    touches().tap({200, 200});
    EXPECT_EQ(presses, 1);
    Director::getInstance().advance(0.1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(ControlButtonTest, EachStateShowsItsLookAndTitle) {
    auto normal = Scale9Sprite::create(), pressed = Scale9Sprite::create(),
         disabled = Scale9Sprite::create();
    auto b = ControlButton::create(Label::create("OK", "Arial", 20), normal);
    b->setBackgroundSpriteForState(pressed, ControlState::Highlighted);
    b->setBackgroundSpriteForState(disabled, ControlState::Disabled);
    b->setTitleForState("off", ControlState::Disabled);
    // Without this the title would decide the size, and the 120 x 50 set next would not be the
    // exact result.
    b->setAdjustBackgroundImage(false);
    b->setPreferredSize({120, 50});
    b->setPosition(200, 200);
    scene->addChild(b);
    // One letter for each visible background, so two shown at once would read "np" and fail the
    // comparison.
    auto shown = [&] {
        return std::string(normal->isVisible() ? "n" : "") + (pressed->isVisible() ? "p" : "") +
               (disabled->isVisible() ? "d" : "");
    };
    EXPECT_EQ(shown(), "n");
    EXPECT_EQ(b->getContentSize(), Size(120, 50));
    // The pressed background gets the size too, although it is hidden at this point.
    EXPECT_EQ(pressed->getPreferredSize(), Size(120, 50));
    ASSERT_TRUE(b->onTouchBegan({200, 200}));
    EXPECT_EQ(shown(), "p");
    // No title was set for the highlighted state, so the normal one is used.
    EXPECT_EQ(b->getTitleLabel()->getString(), "OK");
    b->onTouchEnded({200, 200});
    b->setEnabled(false);
    EXPECT_EQ(shown(), "d");
    EXPECT_EQ(b->getTitleLabel()->getString(), "off");
    EXPECT_FALSE(b->onTouchBegan({200, 200}));
    b->setEnabled(true);
    b->setSelected(true);  // no selected look: the pressed one
    EXPECT_EQ(shown(), "p");
    auto selected = Scale9Sprite::create();
    // A look added for the current state replaces the fallback at once. shown() does not know this
    // sprite, so it is checked directly.
    b->setBackgroundSpriteForState(selected, ControlState::Selected);
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    // Adjusting: the background grows to the title plus margins.
    b->setTitleForState("a much longer title than before", ControlState::Normal);
    b->setAdjustBackgroundImage(true);
    // Leaving the selected state returns to the normal look with its long title, which needs more
    // than the former width of 120.
    b->setSelected(false);
    EXPECT_GT(b->getContentSize().width, 120);
}

}  // namespace
}  // namespace yr
