#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/native/YRLabel.h"
#include "platform/script/ScriptHost.h"
#include "src/LoginWorld.h"
#include "src/gameevent/GameEvent.h"
#include "src/gameevent/LoginUIHandler.h"
#include "src/ui/MessageBox.h"
#include "src/ui/login/ReconnectView.h"
#include "tests/src/ScreenDriver.h"
#include "tests/src/ui/UITestScene.h"

namespace {

// The reconnect box as the login's UI event handler shows it on EventReconnect, with the texts
// of the sample main game.
class ReconnectViewTest : public UITestScene {
  protected:
    void SetUp() override {
        UITestScene::SetUp();
        auto& host = yr::ScriptHost::instance();
        host.reset();
        host.setScriptFolder(std::string(LOGIN_SOURCE_DIR) + "/assets/scripts");
        ASSERT_TRUE(host.runScript("main.lua"));
        savedList = LoginWorld::creationList();
        LoginWorld::creationList() = {
            {"LoginUIHandler", LoginWorld::Slot::UIHandler,
             [] { return std::shared_ptr<void>(std::make_shared<LoginUIHandler>()); }},
        };
        LoginWorld::New();
        handler = static_cast<LoginUIHandler*>(LoginWorld::Instance->uiHandler.at(0).get());
        baseEntries = scheduler().count();
    }
    void TearDown() override {
        LoginWorld::destroy();
        LoginWorld::creationList() = savedList;
        yr::ScriptHost::instance().setScriptFolder("");
        yr::ScriptHost::instance().reset();
        UITestScene::TearDown();
    }
    static yr::Scheduler& scheduler() { return yr::Director::getInstance().scheduler(); }
    size_t entries() const { return scheduler().count() - baseEntries; }
    static void reconnect(const yr::ValueList& args) {
        GlobalEventSystem->Fire(GameEvent::EventReconnect, args);
    }
    static std::string shownText(const std::string& name) {
        auto* l = dynamic_cast<yr::YRLabel*>(screens::named(name));
        return l ? l->getString() : "(none)";
    }

    std::vector<LoginWorld::Creation> savedList;
    LoginUIHandler* handler = nullptr;
    size_t baseEntries = 0;
};

// 10 shows 10, 9, ..., 0 a second apart; at 0 the entry ends and the box stays with 0 until the
// hero is back in the game; the box's end leaves no entry.
TEST_F(ReconnectViewTest, CountsDownToZeroAndStaysUntilTheHeroIsBack) {
    reconnect({true, 10});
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
    advance(5);
    EXPECT_EQ(shownText("reconnectTime"), "0秒");
    reconnect({false});
    settle();
    EXPECT_FALSE(handler->reconnectView);
    EXPECT_EQ(shownText("reconnectText"), "(none)");
    EXPECT_EQ(ui->getDialogRootNode()->getChildrenCount(), 0u);
}

// A second event hides what is shown, re-adds the same box and counts afresh with one entry; a
// box removed while counting takes its entry along.
TEST_F(ReconnectViewTest, ARestartKeepsOneBoxAndOneEntry) {
    reconnect({true, 10});
    std::weak_ptr<ReconnectView> first = handler->reconnectView;
    advance(6);
    EXPECT_EQ(shownText("reconnectTime"), "4秒");
    ui->registerUI("ProbeView", [] { return std::make_shared<ProbeView>(); });
    ui->showUI("ProbeView");
    auto box = showMsgBox(std::string("box"));
    ASSERT_TRUE(box);
    reconnect({true, 10});
    EXPECT_FALSE(ui->isShowing("ProbeView"));
    EXPECT_FALSE(box->getRootNode()->getParent());
    EXPECT_EQ(handler->reconnectView, first.lock());
    EXPECT_EQ(shownText("reconnectTime"), "10秒");
    EXPECT_EQ(entries(), 1u);
    advance(1);
    EXPECT_EQ(shownText("reconnectTime"), "9秒");

    reconnect({false});
    EXPECT_EQ(entries(), 0u);
    settle();
    EXPECT_TRUE(first.expired());
    advance(3);
}

// No positive number of seconds: the box shows its text only; no seconds at all: no box.
TEST_F(ReconnectViewTest, WithoutPositiveSecondsNothingCountsDown) {
    reconnect({true, 10});
    advance(1);
    for (const yr::Value& v : {yr::Value(0), yr::Value(-3), yr::Value("10")}) {
        SCOPED_TRACE(v.toString());
        reconnect({true, v});
        EXPECT_EQ(entries(), 0u);
        EXPECT_EQ(shownText("reconnectTime"), "9秒");
    }
    reconnect({true});
    EXPECT_FALSE(handler->reconnectView);
    EXPECT_EQ(ui->getDialogRootNode()->getChildrenCount(), 0u);
    reconnect({false});  // without a box: nothing
    EXPECT_EQ(entries(), 0u);
}

}  // namespace
