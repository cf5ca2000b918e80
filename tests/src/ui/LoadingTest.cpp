/*
 * Checks when the loading spinner and the loading cover appear, end and block touches. A test
 * shows one through the UI manager, moves time with advance, and then looks at the manager's
 * pointer, the number of dialog layer children and the calls its callbacks counted. Touch tests
 * put a listening layer underneath and count the touches that get through.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "src/ui/LoadingHUD.h"
#include "src/ui/LoadingSence.h"
#include "tests/src/ui/UITestScene.h"

using yr::Vec2;

namespace {

class LoadingTest : public UITestScene {
  protected:
    // Shows both a spinner left behind and a second one added by mistake.
    size_t dialogs() { return ui->getDialogRootNode()->getChildrenCount(); }
};

TEST_F(LoadingTest, ASpinnerRunsItsEndFunctionOnceWhenItsDelayPasses) {
    int ended = 0;
    ui->showLoadingHUD(1.5f, nullptr, [&] { ++ended; });
    EXPECT_EQ(dialogs(), 1u);
    advance(1.49);
    EXPECT_EQ(ended, 0);
    advance(0.01);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(dialogs(), 0u);
    advance(5);
    EXPECT_EQ(ended, 1);
}

TEST_F(LoadingTest, AnEndFunctionMayShowOrHideASpinner) {
    int ended = 0;
    // The callback shows a new spinner while the old one is ending. Clearing up the old one must
    // not take the new one with it.
    ui->showLoadingHUD(1, nullptr, [&] {
        ++ended;
        ui->showLoadingHUD(2);
    });
    advance(1);
    ASSERT_NE(ui->getLoadingHUD(), nullptr);
    EXPECT_FALSE(ui->getLoadingHUD()->isDone());
    EXPECT_EQ(dialogs(), 1u);
    // This spinner replaces the two second one and hides itself from its own end function, which
    // must not end it twice.
    ui->showLoadingHUD(1, nullptr, [&] { ui->hideLoadingHUD(); });
    advance(1);
    EXPECT_EQ(ui->getLoadingHUD(), nullptr);
    EXPECT_EQ(ended, 1);
}

TEST_F(LoadingTest, ANewSpinnerReplacesTheOldOneWithoutItsEnd) {
    int ended = 0;
    ui->showLoadingHUD(1, nullptr, [&] { ++ended; });
    LoadingHUD* second = ui->showLoadingHUD(3);
    EXPECT_EQ(ui->getLoadingHUD(), second);
    EXPECT_EQ(dialogs(), 1u);
    // Two seconds pass the first spinner's end at 1 s but not the second's at 3 s, so a leftover
    // timer would show in ended.
    advance(2);
    EXPECT_EQ(ended, 0);
}

TEST_F(LoadingTest, ASpinnerOnAViewLetsTouchesThroughItsArea) {
    auto parent = yr::Layer::create();
    parent->setContentSize({400, 300});
    // With the view at (100, 100) the area covers 100 to 200 on both axes: (150, 150) is inside
    // it, and (350, 300) is on the view but outside it.
    parent->setPosition(100, 100);
    ui->getUIRootNode()->addChild(parent);
    int below = 0;
    parent->registerScriptTouchHandler(
        [&](const std::string& e, float, float) {
            below += e == "began";
            return true;
        },
        false, UIPriority::Control, true);
    ui->showLoadingHUD(10, parent, nullptr, yr::Rect(0, 0, 100, 100));
    touches().tap(Vec2(150, 150));  // inside the area
    touches().tap(Vec2(350, 300));  // elsewhere on the view
    EXPECT_EQ(below, 1);
}

TEST_F(LoadingTest, TheCoverGoesATenthAfterItsDelayOrAtOnceWhenHidden) {
    ui->showLoadingSence(10);
    // The delay is over at 10 s, yet the cover stays until 10.1 s. Afterwards the manager still
    // holds the object, but its root is gone.
    advance(10.05);
    ASSERT_NE(ui->getLoadingSence()->getRootNode(), nullptr);
    EXPECT_EQ(dialogs(), 1u);
    advance(0.05);
    EXPECT_EQ(ui->getLoadingSence()->getRootNode(), nullptr);
    EXPECT_EQ(dialogs(), 0u);
    // A cover that removed itself is forgotten quietly; a new one goes at once when hidden.
    ui->showLoadingSence(30);
    EXPECT_EQ(dialogs(), 1u);
    ui->hideLoadingSence();
    EXPECT_EQ(ui->getLoadingSence(), nullptr);
    EXPECT_EQ(dialogs(), 0u);
    // Hiding with no cover shown is harmless and leaves nothing scheduled.
    ui->hideLoadingSence();
    EXPECT_EQ(yr::Director::getInstance().scheduler().count(), 0u);
}

TEST_F(LoadingTest, TheCoverBlocksEveryTouch) {
    int below = 0;
    auto probe = yr::Layer::create();
    scene->addChild(probe);
    probe->registerScriptTouchHandler(
        [&](const std::string& e, float, float) {
            below += e == "began";
            return true;
        },
        false, UIPriority::UI, true);
    ui->showLoadingSence(1);
    touches().tap(Vec2(3, 3));
    EXPECT_EQ(below, 0);
    // The cover with a delay of 1 s is gone at 1.1 s, and the same tap now reaches the probe.
    advance(1.1);
    touches().tap(Vec2(3, 3));
    EXPECT_EQ(below, 1);
}

TEST_F(LoadingTest, TheDotsShowOneTwoThreeNoneEveryNinetyFiveHundredths) {
    // The long delay keeps the cover, and so the dots referred to below, alive through the last
    // mark.
    ui->showLoadingSence(60);
    const auto& dots = ui->getLoadingSence()->point;
    ASSERT_EQ(dots.size(), 3u);
    auto shown = [&] {
        std::string s;
        // One character for each dot: 1 fully shown, 0 invisible and ~ part way, so a dot caught
        // in a fade matches no expected string.
        for (auto& d : dots) s += d->getOpacity() == 255 ? '1' : d->getOpacity() == 0 ? '0' : '~';
        return s;
    };
    // Times count from the showing of the cover. The second round repeats the first 0.95 s later:
    // 0.2 becomes 1.15 and 0.7 becomes 1.65.
    const std::vector<std::pair<double, std::string>> marks = {
        {0.2, "100"},  {0.45, "110"}, {0.7, "111"},  {0.8, "000"},  {0.95, "000"},
        {1.15, "100"}, {1.40, "110"}, {1.65, "111"}, {1.75, "000"},
    };
    double now = 0;
    for (const auto& [t, want] : marks) {
        // advance takes a step, not a time, so the previous mark is subtracted: from 0.2 to 0.45
        // it moves 0.25.
        advance(t - now);
        now = t;
        EXPECT_EQ(shown(), want) << "at " << t;
    }
}

}  // namespace
