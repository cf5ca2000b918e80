#include <gtest/gtest.h>

#include "platform/native/YRRichLabel.h"
#include "src/object/manager/LoginUi.h"
#include "src/object/tips/SystemTips.h"
#include "tests/src/ui/UITestScene.h"

namespace {

class LoginTipTest : public UITestScene {
  protected:
    void SetUp() override {
        UITestScene::SetUp();
        LoginUi::reset();
    }
};

TEST_F(LoginTipTest, ALongTipWrapsWithinTheScreenAndAShortOneStaysOneLine) {
    std::string longText = "Error:  ";
    for (int i = 0; i < 40; ++i) longText += "reply word ";
    LoginUi::current().tip("short");
    const float oneLine = ui->getSystemTips()->getTips()[0]->getBoundingBox().size.height;
    LoginUi::current().tip(longText);
    const auto& tips = ui->getSystemTips()->getTips();
    ASSERT_EQ(tips.size(), 2u);
    yr::Rect box = tips[0]->getBoundingBox();
    yr::Vec2 left = tips[0]->getParent()->convertToWorldSpace(box.origin);
    EXPECT_GE(left.x, 0);
    EXPECT_LE(left.x + box.size.width, 960);
    EXPECT_GT(box.size.height, 2 * oneLine);
    EXPECT_LT(tips[1]->getBoundingBox().size.width, 200);
}

}  // namespace
