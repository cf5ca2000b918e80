/*
 * Checks the base view's touch claim, close button, frame sizes, title placement and reload button
 * through small probe views. A test creates a view, lets init or createVipFrame build its nodes,
 * and hangs the root on the dialog layer where touches matter. Expected geometry is worked out by
 * hand for the 960 by 640 screen.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/Log.h"
#include "src/ui/UIFactory.h"
#include "tests/src/ui/UITestScene.h"

using yr::Size;
using yr::Vec2;

namespace {

class BaseViewTest : public UITestScene {};

// With answer false the close button is refused; nullopt lets the close go ahead. asked counts how
// often the hook ran.
class KeepOpen : public ProbeView {
  public:
    std::optional<bool> onCloseBtnClick() override {
        ++asked;
        return answer;
    }
    int asked = 0;
    std::optional<bool> answer = false;
};

TEST_F(BaseViewTest, TheRootClaimsTouchesThatBeginInsideItsFrame) {
    // A 400 by 300 frame centred on the screen covers x 280 to 680 and y 170 to 470, so (480, 320)
    // is inside and (100, 100) outside.
    auto v = std::make_shared<ProbeView>();
    v->init(Size(400, 300));
    EXPECT_FALSE(v->touchHandler("began", 480, 320));  // detached
    ui->getDialogRootNode()->addChild(v->getRootNode());
    EXPECT_TRUE(v->touchHandler("began", 480, 320));
    EXPECT_FALSE(v->touchHandler("began", 100, 100));
    v->getRootNode()->setVisible(false);
    EXPECT_FALSE(v->touchHandler("began", 480, 320));
}

TEST_F(BaseViewTest, CloseButtonClosesUnlessTheHookSaysExactlyFalse) {
    auto v = std::make_shared<KeepOpen>();
    v->viewName = "V";
    v->init(Size(400, 300));
    ui->registerUI("V", [v] { return v; });
    ui->showUI("V");
    tapOn(v->btnClose.get());
    EXPECT_EQ(v->asked, 1);
    EXPECT_TRUE(ui->isShowing("V"));
    v->answer = std::nullopt;
    tapOn(v->btnClose.get());
    EXPECT_FALSE(ui->isShowing("V"));
    EXPECT_EQ(v->exits, 1);
    v->close();  // not shown, not on the dialog layer: nothing changes
    EXPECT_EQ(v->exits, 1);
}

TEST_F(BaseViewTest, FrameBuilders) {
    auto v = std::make_shared<ProbeView>();
    v->createVipFrame(Size(600, 400));
    // A width of 600 comes out as 601, while 601 stays as it is.
    EXPECT_FLOAT_EQ(v->getRootNode()->getContentSize().width, 601);
    v->createVipFrame(Size(601, 400));
    EXPECT_FLOAT_EQ(v->getRootNode()->getContentSize().width, 601);
    EXPECT_EQ(v->getContentNode()->getContentSize(), Size(601 - 78, 400 - 40));

    yr::VisibleRect::setScale(2);
    auto w = std::make_shared<ProbeView>();
    w->init(Size(300, 200));
    EXPECT_EQ(w->getRootNode()->getContentSize(), Size(600, 400));
    // The scale doubles the frame but not the margins: the content is 558 by 331.
    EXPECT_EQ(w->getContentNode()->getContentSize(), Size(600 - 42, 400 - 69));
    EXPECT_EQ(w->getRootNode()->getPosition(), Vec2((960 - 600) / 2.0f, (640 - 400) / 2.0f));
}

TEST_F(BaseViewTest, AnUndefinedTitleAlignWarnsAndGoesLeft) {
    yr::LogCapture log;
    auto v = std::make_shared<ProbeView>();
    v->init(Size(400, 300));
    auto title = yr::Node::create();
    title->setContentSize(Size(100, 20));
    v->setFormTitle(title, 3);
    EXPECT_TRUE(log.contains("Warning!!setFormTitle use undefine align"));
    EXPECT_FLOAT_EQ(title->getBoundingBox().getMinX(), 21);
    // The 48 high title strip leaves 14 above a 20 high title; with 5 more the top edge is at 281.
    EXPECT_FLOAT_EQ(title->getBoundingBox().getMaxY(), 300 - ((48 - 20) / 2.0f + 5));
    v->setFormTitle(title, TitleAlign::Center);
    EXPECT_FLOAT_EQ(title->getBoundingBox().getMidX(), 200);
}

TEST_F(BaseViewTest, TheDeveloperReloadOnlyLogs) {
    // OS is set before the view exists and dropped right after init, ahead of the first assertion,
    // so a failure cannot leave it set for later tests.
    setenv("OS", "Windows_NT", 1);
    auto v = std::make_shared<ProbeView>();
    v->enableReload = true;
    v->viewName = "V";
    v->init(Size(400, 300));
    unsetenv("OS");
    ui->getDialogRootNode()->addChild(v->getRootNode());
    yr::ControlButton* reload = nullptr;
    // The reload button has no handle here, so it is found as the button on the root that is not
    // btnClose.
    for (auto& c : v->getRootNode()->getChildren())
        if (auto* b = dynamic_cast<yr::ControlButton*>(c.get()); b && b != v->btnClose.get())
            reload = b;
    ASSERT_TRUE(reload);
    yr::LogCapture log;
    tapOn(reload);
    EXPECT_TRUE(log.contains("nothing reloaded"));
}

}  // namespace
