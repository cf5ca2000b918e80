/*
 * Feeds the server list screen the result codes of a fetch and checks what follows: the start
 * button and login request on success, a box with exit and retry on failure. The tests fire events
 * and read the outcome from counters, the recorded exit codes and the captured log, since no
 * request leaves the process. Time moves only through advance and settle, so delays are checked to
 * a hundredth of a second. The later tests cover the logo, the stored version, the result tips and
 * closing the init view.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "src/HttpToolsSend.h"
#include "src/LoginWorld.h"
#include "src/common/ExitService.h"
#include "src/config/LoginWords.h"
#include "src/data/GameDataCode.h"
#include "src/gameevent/GameEvent.h"
#include "src/gameevent/LoginUIHandler.h"
#include "src/object/manager/NotifyManager.h"
#include "src/ui/MessageBox.h"
#include "src/ui/login/GetServerListHUDView/GetServerListHUDView.h"
#include "tests/src/ScreenDriver.h"
#include "tests/src/TestDir.h"
#include "tests/src/ui/UITestScene.h"

namespace {

using Config::word;

// The fetch screen in the real login world: its handler, the login manager (desktop, account
// path) and a request path that sends nowhere and counts what is sent.
class GetServerListHUDViewTest : public UITestScene {
  protected:
    // The base SetUp makes the event system that the world and the binding at the end need.
    // Configuration, store and exit sink are set before the world is made, so it never sees the
    // real ones.
    void SetUp() override {
        UITestScene::SetUp();
        GameEvent::reset();
        GameConfigData data;
        data.platform = "win32";
        data.qdCode1 = "1";
        data.loginSettingUrl = "http://127.0.0.1:9/loginSetting";
        YRGameConfig::getInstance()->setData(data);
        // The store lies in the test's own directory and starts empty, so no version is stored
        // when a test first shows the screen.
        yr::UserDefault::getInstance().setStorePath(dir.file("UserDefault.json"));
        yr::UserDefault::getInstance().clear();
        setHttpToolGetter([] { return nullptr; });
        // An exit is recorded instead of ending the test process. The sink returned is the
        // previous one, kept for TearDown.
        oldExit = ExitService::setSink([this](int st) { exits.push_back(st); });
        LoginWorld::New();
        // Counts requests for the login screen next to the world's own handling of the event.
        GlobalEventSystem->Bind(std::string(GameEvent::EVENT_LOGIN_UI),
                                [this](const yr::ValueList&) { ++loginUi; });
    }
    // The sink's lambda holds this fixture's pointer, so the old sink must be back before the
    // fixture dies. The counting binding goes with the event system in the base TearDown, which
    // therefore runs last.
    void TearDown() override {
        LoginWorld::destroy();
        ExitService::setSink(oldExit);
        setHttpToolGetter(nullptr);
        YRGameConfig::getInstance()->setData({});
        UITestScene::TearDown();
    }
    std::shared_ptr<GetServerListHUDView> view() {
        return std::dynamic_pointer_cast<GetServerListHUDView>(
            ui->getViewByName("GetServerListHUDView"));
    }
    // Plays the reply to a fetch: 0 is success, and the other codes used here are failures.
    void fireList(int code) {
        GlobalEventSystem->Fire(GameEvent::EventGetServerListState, {yr::Value(code)});
    }
    // Counts in the log because nothing is really sent. The number covers everything since the
    // capture began or was cleared, so callers compare it before and after a step.
    size_t listRequests() const {
        size_t n = 0;
        for (const auto& l : capture.lines())
            n += l.find("HttpToolsSend tag=ServerList") != std::string::npos;
        return n;
    }
    static std::vector<MessageBox*> boxes() { return screens::boxes(); }

    // Being a member, it already records while SetUp builds the world.
    yr::LogCapture capture;
    TestDir dir;
    std::function<void(int)> oldExit;
    std::vector<int> exits;
    int loginUi = 0;
};

TEST_F(GetServerListHUDViewTest, ASuccessShowsTheStartButtonAndLogsInAfterAFifthOfASecond) {
    GlobalEventSystem->Fire(GameEvent::EventShowGetServerListHUD);
    ASSERT_TRUE(view());
    EXPECT_EQ(view()->statusLabel->getString(), word(334));
    EXPECT_TRUE(screens::named("loadingSpinner"));
    fireList(0);
    EXPECT_FALSE(screens::named("loadingSpinner"));
    ASSERT_TRUE(screens::named("startBtn"));
    EXPECT_TRUE(screens::named("logo"));
    // The request is due 0.2 s after the success: 0.19 s is just short of it, and the 0.02 s
    // further down makes 0.21 s.
    advance(0.19);
    EXPECT_EQ(loginUi, 0);
    // The start button asks on touch-down, also before the automatic request (which brings
    // the account screen over this one).
    yr::Vec2 start = screens::centreOf(screens::named("startBtn"));
    // Begin and end are sent apart to show that the press alone asks. The total of 2 after the
    // delay also shows that lifting the finger adds no request.
    screens::touches().touchBegan(0, start);
    EXPECT_EQ(loginUi, 1);
    screens::touches().touchEnded(0, start);
    advance(0.02);
    EXPECT_EQ(loginUi, 2);
    // Back on this screen, a second success builds nothing twice and schedules its own request.
    ui->showUI("GetServerListHUDView");
    fireList(0);
    size_t buttons = 0;
    // Looks at the children directly, because a lookup by name would not reveal a second button.
    for (const auto& c : view()->getContentNode()->getChildren())
        buttons += c->getName() == "startBtn";
    EXPECT_EQ(buttons, 1u);
    EXPECT_GT(screens::shoot("GetServerListHUDView"), 3);
    // The third request can come only from the second success, as the first one's delay had
    // already run out.
    advance(0.21);
    EXPECT_EQ(loginUi, 3);
}

TEST_F(GetServerListHUDViewTest, AFailedFetchOffersExitAndRetryAnyNumberOfTimes) {
    // Code 1 has a text of its own, and 2 and 7 share another.
    struct Case {
        int code, text;
    } cases[] = {{1, 339}, {2, 358}, {7, 358}};
    GlobalEventSystem->Fire(GameEvent::EventShowGetServerListHUD);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        fireList(c.code);
        auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u);
        MessageBox* box = shown.back();
        EXPECT_EQ(box->getMsg(), word(c.text));
        ASSERT_EQ(box->getBtns().size(), 2u);
        EXPECT_EQ(box->getBtns()[0].text, word(344));
        // The ids don't follow the button order: exit stands first with id 1, retry second with id
        // 0.
        EXPECT_EQ(box->getBtns()[0].id, 1);
        EXPECT_EQ(box->getBtns()[1].text, word(340));
        EXPECT_EQ(box->getBtns()[1].id, 0);
        // Earlier rounds have logged requests too, so the tap is measured as exactly one more.
        size_t before = listRequests();
        tapOn(box->getBtns()[1].obj.get());
        EXPECT_EQ(listRequests(), before + 1);
        // Checked before any frame runs: the tap itself brings the spinner back and removes the
        // box, and the retry's failure is not there yet.
        EXPECT_TRUE(screens::named("loadingSpinner"));
        EXPECT_TRUE(boxes().empty());
        EXPECT_TRUE(exits.empty());
        // The retry's own reply (nothing answers here) fails again: a new box.
        settle();
        // With no HTTP tool to send with, the retry ends in text 339, the one for code 1,
        // whichever code started the round.
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes().back()->getMsg(), word(339));
        // Clears the retry's box, since the next round expects exactly one.
        ui->hideAllDialog();
        settle();
    }
    // A later success goes on.
    fireList(0);
    advance(0.21);
    EXPECT_EQ(loginUi, 1);
    // Exit ends the process through the exit service.
    fireList(1);
    // The first button is exit. The sink then holds a single 0, which also shows that none of the
    // retries asked for an exit.
    tapOn(boxes().back()->getBtns()[0].obj.get());
    settle();
    EXPECT_EQ(exits, std::vector<int>{0});
}

TEST_F(GetServerListHUDViewTest, TheLogoFollowsTheChannelCode) {
    // Only some codes hide the logo: 40004 does and 40005 doesn't, and text that is no number,
    // such as abc, keeps it.
    struct Case {
        const char* code;
        bool logo;
    } cases[] = {{"1", true},     {"4001", false}, {"40001", false}, {"40004", false},
                 {"4101", false}, {"40005", true}, {"abc", true}};
    GlobalEventSystem->Fire(GameEvent::EventShowGetServerListHUD);
    // One view serves all rows, so each success has to add or remove the logo left by the row
    // before: it goes at 4001 and returns at 40005.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto data = YRGameConfig::getInstance()->data();
        // This is a copy of the whole configuration; setting it back with one field changed keeps
        // the other values from SetUp.
        data.qdCode1 = c.code;
        YRGameConfig::getInstance()->setData(data);
        fireList(0);
        EXPECT_TRUE(screens::named("startBtn"));
        EXPECT_EQ(screens::named("logo") != nullptr, c.logo);
    }
}

TEST_F(GetServerListHUDViewTest, AChangedStoredVersionMarksTheAppUpdatedOnce) {
    NotifyManager* notices = LoginWorld::Instance->getNotifyManager();
    ASSERT_FALSE(notices->getAppUpdate());
    GlobalEventSystem->Fire(GameEvent::EventShowGetServerListHUD);
    // The store was empty, which counts as a change from the client's version. Showing the screen
    // sets the mark and stores the current version.
    EXPECT_TRUE(notices->getAppUpdate());
    EXPECT_EQ(yr::UserDefault::getInstance().getStringForKey("version"),
              YRGameHelper::getClientVersion());
    // The mark is taken back by hand, so the next show would reveal it if an unchanged version set
    // it again.
    notices->setAppUpdate(false);
    GlobalEventSystem->Fire(GameEvent::EventShowGetServerListHUD);
    EXPECT_FALSE(notices->getAppUpdate());
    // An older stored version counts as changed again.
    yr::UserDefault::getInstance().setStringForKey("version", "0.0.0.1");
    GlobalEventSystem->Fire(GameEvent::EventShowGetServerListHUD);
    EXPECT_TRUE(notices->getAppUpdate());
}

TEST_F(GetServerListHUDViewTest, ResultTipsRunUntilTheHeroEntersAndAgainAfterItLeaves) {
    // The cast is unchecked, so the login handler has to stay first in the world's handler list.
    auto* handler = static_cast<LoginUIHandler*>(LoginWorld::Instance->uiHandler.at(0).get());
    ASSERT_TRUE(handler);
    ASSERT_TRUE(handler->eventErrorCode);
    // The code is above the largest signed 32-bit number, 2147483647, so it is passed as a long
    // long to stay positive.
    const yr::Value refused(static_cast<long long>(0x80000002LL));
    auto text = GameData::Code.text(0x80000002ULL);
    ASSERT_TRUE(text);
    capture.clear();
    GlobalEventSystem->Fire(GameEvent::EventErrorCode, {yr::Value(7), refused});
    // The tip's log line joins the first argument and the code's text, as in "7 : " followed by
    // the text.
    EXPECT_TRUE(capture.contains("7 : " + std::string(*text)));
    GlobalEventSystem->Fire(GameEvent::EventHeroEnterGame);
    EXPECT_FALSE(handler->eventErrorCode);
    // Without this the line from the first tip would still be in the capture and the check below
    // would fail.
    capture.clear();
    GlobalEventSystem->Fire(GameEvent::EventErrorCode, {yr::Value(7), refused});
    EXPECT_FALSE(capture.contains(std::string(*text)));
    GlobalEventSystem->Fire(GameEvent::EventHeroLeaveGame);
    // Leaving twice must not bind the tips twice: a second binding would log the line two times,
    // and the count below expects one.
    GlobalEventSystem->Fire(GameEvent::EventHeroLeaveGame);
    capture.clear();
    GlobalEventSystem->Fire(GameEvent::EventErrorCode, {yr::Value(7), refused});
    size_t lines = 0;
    for (const auto& l : capture.lines()) lines += l == "7 : " + std::string(*text);
    EXPECT_EQ(lines, 1u);
}

}  // namespace

namespace {

// The main game's init view is closed by its key, whatever name the view carries.
TEST_F(GetServerListHUDViewTest, CloseInitHidesTheMainGamesInitView) {
    // ProbeView is a plain view that knows nothing of this key, so the event can find it only by
    // the key it is registered under.
    ui->registerUI("GameInitView", [] { return std::make_shared<ProbeView>(); });
    GlobalEventSystem->Fire(GameEvent::EventCloseInit);  // never shown: nothing happens
    ui->showUI("GameInitView");
    // Makes sure the view is up first; otherwise the final check would pass without the event
    // doing anything.
    ASSERT_TRUE(ui->isShowing("GameInitView"));
    GlobalEventSystem->Fire(GameEvent::EventCloseInit);
    EXPECT_FALSE(ui->isShowing("GameInitView"));
}

}  // namespace
