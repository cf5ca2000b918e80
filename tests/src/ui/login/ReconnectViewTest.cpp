#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/native/YRLabel.h"
#include "platform/script/ScriptHost.h"
#include "src/ui/login/ReconnectView.h"
#include "tests/src/ScreenDriver.h"
#include "tests/src/ui/UITestScene.h"

namespace {

// The reconnect box on the dialog layer with the texts of the sample main game.
class ReconnectViewTest : public UITestScene {
  protected:
    void SetUp() override {
        UITestScene::SetUp();
        auto& host = yr::ScriptHost::instance();
        host.reset();
        host.setScriptFolder(std::string(LOGIN_SOURCE_DIR) + "/assets/scripts");
        ASSERT_TRUE(host.runScript("main.lua"));
        baseEntries = scheduler().count();
    }
    void TearDown() override {
        box.reset();
        yr::ScriptHost::instance().setScriptFolder("");
        yr::ScriptHost::instance().reset();
        UITestScene::TearDown();
    }
    static yr::Scheduler& scheduler() { return yr::Director::getInstance().scheduler(); }
    size_t entries() const { return scheduler().count() - baseEntries; }
    void show() {
        box = ReconnectView::create();
        ui->showDialog(box->getRootNode(), E_DialogZOrder::ReviveDlg);
    }
    static std::string shownText(const std::string& name) {
        auto* l = dynamic_cast<yr::YRLabel*>(screens::named(name));
        return l ? l->getString() : "(none)";
    }

    ReconnectView::Ptr box;
    size_t baseEntries = 0;
};

// 10 shows 10, 9, ..., 0 a second apart; at 0 it stops with 0 on screen and its entry gone.
TEST_F(ReconnectViewTest, CountsDownToZeroAndStopsThere) {
    show();
    box->startCountDown(10);
    EXPECT_EQ(shownText("reconnectText"), "正在重新连接");
    EXPECT_EQ(shownText("reconnectTime"), "10秒");
    EXPECT_EQ(entries(), 1u);
    EXPECT_GT(screens::shoot("ReconnectView"), 1);
    advance(4);
    EXPECT_EQ(shownText("reconnectTime"), "6秒");
    advance(6);
    EXPECT_EQ(shownText("reconnectTime"), "0秒");
    EXPECT_EQ(entries(), 1u);
    advance(1);
    EXPECT_EQ(entries(), 0u);
    EXPECT_EQ(box->countSchedule, yr::kNoTimer);
    advance(5);
    EXPECT_EQ(shownText("reconnectTime"), "0秒");
}

// A restart counts from the new number with one entry; a restart with no positive number stops
// the count-down and leaves the label; the box's end ends its entry.
TEST_F(ReconnectViewTest, RestartsKeepOneEntryAndTheBoxTakesItsEntryAlong) {
    show();
    box->startCountDown(10);
    advance(6);
    EXPECT_EQ(shownText("reconnectTime"), "4秒");
    box->startCountDown(10);
    EXPECT_EQ(shownText("reconnectTime"), "10秒");
    EXPECT_EQ(entries(), 1u);
    advance(1);
    EXPECT_EQ(shownText("reconnectTime"), "9秒");

    for (const yr::Value& v : {yr::Value(0), yr::Value(-3), yr::Value("10"), yr::Value()}) {
        SCOPED_TRACE(v.toString());
        box->startCountDown(v);
        EXPECT_EQ(entries(), 0u);
        EXPECT_EQ(shownText("reconnectTime"), "9秒");
    }

    box->startCountDown(10);
    ASSERT_EQ(entries(), 1u);
    ui->hideDialog(box->getRootNode());
    box.reset();
    EXPECT_EQ(entries(), 0u);
    advance(3);  // nothing of the box runs any more
    settle();
}

}  // namespace
