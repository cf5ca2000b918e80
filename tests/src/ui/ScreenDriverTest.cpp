#include <gtest/gtest.h>

#include "src/ui/UIFactory.h"
#include "tests/src/ScreenDriver.h"
#include "tests/src/ui/UITestScene.h"

namespace {

class ScreenDriverTest : public UITestScene {};

// A tap by name reaches the shown button of that name, never a hidden twin, and the shot of a
// scene with a frame on it is not one colour.
TEST_F(ScreenDriverTest, TapsTheShownNodeOfANameAndShootsIt) {
    int hiddenPresses = 0, shownPresses = 0;
    auto add = [&](float x, bool visible, int& count) {
        auto b = createButtonWithFramename(std::string("common_btn_red_frame.png"));
        ASSERT_TRUE(b);
        b->setName("startBtn");
        b->setPosition({x, 320});
        b->setVisible(visible);
        b->addHandleOfControlEvent([&count](yr::ControlButton*, int) { ++count; },
                                   yr::kControlEventTouchUpInside);
        ui->getUIRootNode()->addChild(b);
    };
    add(200, false, hiddenPresses);
    add(700, true, shownPresses);
    ASSERT_TRUE(screens::tap("startBtn"));
    EXPECT_EQ(shownPresses, 1);
    EXPECT_EQ(hiddenPresses, 0);
    EXPECT_EQ(screens::named("noSuchNode"), nullptr);
    EXPECT_GT(screens::shoot("screen-driver"), 1);
}

}  // namespace
