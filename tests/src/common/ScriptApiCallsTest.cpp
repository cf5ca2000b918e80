/*
 * Runs Lua snippets through the script host and checks three things they leave behind: lines in
 * the log, script globals and the state of the C++ objects. SetUp builds a small login world from
 * a replaced creation list and then installs the script API, so a snippet can reach the managers
 * by their global names. Where an error is wanted, the snippet uses pcall and leaves the text in a
 * global that the C++ side reads. Several tests end the native owner while the script still holds
 * its handle and expect an error text. The objects involved are shared by the whole process, so
 * what a test sets up must be undone after it.
 */
#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/BinaryStream.h"
#include "platform/native/YRPriorityNotificationCenter.h"
#include "platform/script/ScriptHost.h"
#include "src/HttpToolsSend.h"
#include "src/LoginWorld.h"
#include "src/actionEvent/HttpHandler.h"
#include "src/common/ScriptApi.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/StatisticsMgr.h"
#include "src/object/res/ResManager.h"
#include "src/ui/UIManager.h"

namespace {

// The login calls of the main game against a login world of a login manager and a statistics
// manager whose native events are recorded; HTTP requests go nowhere (the send is logged).
class ScriptApiCallsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        yr::Director::getInstance().setClock(&clock);
        yr::ScriptHost::instance().reset();
        GlobalEventSystem = std::make_unique<EventSystem>();
        setHttpToolGetter([] { return nullptr; });
        // The creation list belongs to the whole process, so it is copied here and put back in
        // TearDown for the tests that follow.
        saved = LoginWorld::creationList();
        // This has to be in place before New(), which builds the world from the list. Only two
        // slots are filled.
        LoginWorld::creationList() = {
            {"loginManager", LoginWorld::Slot::LoginManager,
             [] { return std::shared_ptr<void>(std::make_shared<LoginManager>()); }},
            {"statisticsMgr", LoginWorld::Slot::StatisticsMgr, [this] {
                 // Only postEvent is supplied. It writes to the log, so a LogCapture sees native
                 // events in one sequence with the script's own prints.
                 StatisticsMgr::Services s;
                 s.postEvent = [this](const std::string& n, const std::string& t) {
                     yr::log("native event " + n + " " + t);
                 };
                 return std::shared_ptr<void>(std::make_shared<StatisticsMgr>(s));
             }}};
        LoginWorld::New();
        ScriptApi::install();
    }
    // The world is destroyed first, while the script API, the event system and the script host are
    // all still there. GlobalEventSystem is released only after the API and GameEvent are reset.
    void TearDown() override {
        LoginWorld::destroy();
        LoginWorld::creationList() = saved;
        ScriptApi::reset();
        GameEvent::reset();
        GlobalEventSystem.reset();
        setHttpToolGetter(nullptr);
        yr::ScriptHost::instance().setScriptFolder("");
        yr::ScriptHost::instance().reset();
        yr::Director::getInstance().reset();
        yr::Director::getInstance().setClock(nullptr);
    }
    // In Lua a chunk name that begins with '=' is shown as it stands, so messages about this code
    // name it as game. The result is false when the code raises an error that no pcall takes.
    bool run(const std::string& code) {
        return yr::ScriptHost::instance().runString(code, "=game");
    }
    // The Director gets only a pointer to this clock, so TearDown must clear that pointer before
    // the fixture goes away.
    yr::ManualClock clock;
    std::vector<LoginWorld::Creation> saved;
};

// Before the script defines any data, the G_ functions give nil or a fallback: the name of knight
// 3 is "-", G_getMaxHp({}) is 0 and G_getMaxMP({maxMP = 5}) is 5. Once GameData exists, id 3 is
// found under the key knight_3 and gives Sir, and profession 1 at level 10 gives the maxExp of
// 500.
TEST_F(ScriptApiCallsTest, TheMainGameReachesEachCallByItsName) {
    // Set from C++, so the "true" in the first printed line shows that the script talks to this
    // same manager.
    LoginWorld::Instance->getLoginManager()->setIsCreateNewRole(true);
    // The whole log is compared below, so the capture starts here to leave out anything logged
    // earlier.
    yr::LogCapture log;
    ASSERT_TRUE(run(R"(
        local lm = LoginWorld.Instance:getLoginManager()
        print("reconnect", lm:isReconnect(), "user", lm:getUserId(), "identity", lm:getIdentityName(),
              "new role", lm:getIsCreateNewRole())
        local stats = LoginWorld.Instance:getStatisticsMgr()
        stats:postEvent("levelUp", 12)
        stats:openWebpage("http://example.invalid/page")
        HttpToolsSend("http://127.0.0.1:1/gift?code=1", 1, "ExchangeCode")
        print("special", G_specialWord("ok"), G_specialWord("no way"))
        print("no data", G_getHero(), G_getBagMgr(), G_getKightNameById(3), G_getCharacterLevelData({level = 1}),
              G_getMaxExp({level = 1}), G_getMaxHp({}), G_getMaxMP({maxMP = 5}), createArrow(1))
        GameData = {Knight = {knight_3 = {name = "Sir"}},
                    CharacterLevelData = {{numId = 1, levelData = {[10] = {property = {maxExp = 500}}}}}}
        print("data", G_getKightNameById(3), G_getMaxExp({professionId = 1, level = 10}))
        GameWorld = {Instance = {getExchangeCodeMgr = function()
          return {handleRequireResult = function(self, status, body) print("exchange", status, body) end}
        end}}
    )"));
    // Replies to the main game's own requests: to its manager where it has one, else dropped.
    HttpHandler replies(nullptr);
    // The script has just given GameWorld.Instance a getExchangeCodeMgr but no getRechargeMgr. The
    // first reply therefore reaches handleRequireResult with status and body, and the second is
    // logged as dropped without an error.
    replies.httpCallback(200, "ExchangeCode", "gift ok");
    replies.httpCallback(200, "getOrder", "order 1");
    // The comparison is exact in text, count and order. Script print joins its arguments with
    // tabs, and the number 12 given to postEvent arrives as the text "12".
    EXPECT_EQ(
        log.lines(),
        (std::vector<std::string>{
            "reconnect\tfalse\tuser\tnil\tidentity\tnil\tnew role\ttrue",
            "native event levelUp 12",
            "native event openWebPage WebSite=http://example.invalid/page",
            " HttpToolsSend tag=ExchangeCode dropped: no HTTP tool",
            "special\tok\tnil",
            "no data\tnil\tnil\t-\tnil\tnil\t0\t5\tnil",
            "data\tSir\t500",
            "[http]  state=  200  tag=  ExchangeCode",
            "exchange\t200\tgift ok",
            "[http]  state=  200  tag=  getOrder",
            "[http] the main game has no getRechargeMgr():orderCallback, reply getOrder dropped",
        }))
        << log.joined();
}

// The main-view stack: showGameRootNode shows the main game's three components; script tables
// stay the same tables through the stack.
TEST_F(ScriptApiCallsTest, TheMainViewStackHoldsTheMainGamesComponents) {
    // The fixture does not make a UI manager, so this test creates its own and destroys it before
    // the final checks.
    UIManager::New();
    yr::LogCapture log;
    // The nil view leaves the stack at 0. "MainView" adds Head, Skill and Rocker, so the count is
    // 3 with Rocker on top, and the bag makes 4. Closing Skill leaves 3, and reopening Head moves
    // it to the top, above the bag. Each create call returns a new table, and Lua compares plain
    // tables by identity, so the == checks prove that the stack hands back the very same table.
    ASSERT_TRUE(run(R"(
        local function component(kind)
          return {create = function(_, arg) return {getType = function() return kind end, arg = arg} end}
        end
        MainHeroHead, MainAttackSkill, MainJoyRocker = component("Head"), component("Skill"), component("Rocker")
        local ui = UIManager.Instance
        ui:showGameRootNode(nil)
        print("before", ui:getUiCount(), ui:getMainView())
        ui:showGameRootNode("MainView")
        print("shown", ui:getUiCount(), ui:getTopUI():getType(), ui:getUIByType("Head"):getType(),
              ui:getMainView().Skill == ui:getUIByType("Skill"))
        local bag = ui:show(component("Bag"), "opened")
        print("bag", ui:getUiCount(), ui:getTopUI() == bag, bag.arg)
        ui:closeUI(ui:getUIByType("Skill"))
        ui:reopenUI(ui:getUIByType("Head"))
        print("after", ui:getUiCount(), ui:getTopUI():getType(), ui:getUIByType("Skill"))
        ui:closeAllUI()
        print("closed", ui:getUiCount())
        ui:registerUI("GameInitView", {create = function(self)
          return {onEnter = function(view, arg) print("init view", arg) end,
                  onExit = function(view) print("init view exit") end}
        end})
        ui:showUI("GameInitView", "hello")
        ui:hideUI("GameInitView")
        ui:showPopupMenu({width = 200, height = 100}, {{lable = "use", id = 1, callback = print, arg = 7}})
        ui:showSystemTips("tip text")
        ui:showLoadingHUD(3)
        ui:hideLoadingHUD()
    )"));
    EXPECT_NE(UIManager::Instance->getPopupMenu(), nullptr);
    // The game hides the login's loading cover once its scene is ready.
    UIManager::Instance->showLoadingSence(10);
    // Checked before the script hides the cover, since the null afterwards would prove nothing if
    // the cover had never been shown.
    ASSERT_NE(UIManager::Instance->getLoadingSence(), nullptr);
    ASSERT_TRUE(run("UIManager.Instance:hideLoadingSence()"));
    EXPECT_EQ(UIManager::Instance->getLoadingSence(), nullptr);
    UIManager::destroy();
    // (The menu, tip and spinner log their missing art after these lines.)
    const std::vector<std::string> lines = log.lines();
    // Stops the test when there are fewer than ten lines, because begin() + 10 below would then
    // run past the end.
    ASSERT_GE(lines.size(), 10u) << log.joined();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10),
              (std::vector<std::string>{
                  "before\t0\tnil",
                  "shown\t3\tRocker\tHead\ttrue",
                  "bag\t4\ttrue\topened",
                  "reopen type:Head",
                  "after\t3\tHead\tnil",
                  "closed\t0",
                  "[ui]  UIManager:showUI(  GameInitView",
                  "init view\thello",
                  "[ui]  UIManager:hideUI  GameInitView",
                  "init view exit",
              }))
        << log.joined();
    // The script still holds the UI manager's table: calls now fail cleanly.
    ASSERT_TRUE(run("ok, msg = pcall(function() UIManager.Instance:getUiCount() end)"));
    // pcall turns the raised error into a value, so the run itself succeeds and the text is found
    // in msg. Searching for a part of it leaves room for a position in front.
    EXPECT_NE(yr::ScriptHost::instance().getGlobal("msg").asString().find(
                  "UIManager:getUiCount: the UI manager is gone"),
              std::string::npos);
}

// Game messages of the main game: a bound reader reads a delivered message, is gone after the
// delivery, and an unbound function hears nothing; a writer without a connection is not sent.
TEST_F(ScriptApiCallsTest, TheMainGameBindsReadersAndWritesMessages) {
    // The first entry of got holds the int, the string and the reader's failed flag. The second
    // holds the property block: HP is 950, MP was not sent and reads as 0, and symbol 100 has the
    // key HP. The global kept holds on to the reader after the callback returns, for the check
    // further down.
    ASSERT_TRUE(run(R"(
        got = {}
        handle = ActionEventHandler.Bind(ActionEvents.G2C_Result, function(reader)
          got[#got + 1] = reader:ReadInt() .. " " .. reader:ReadString() .. " " .. tostring(reader:failed())
          local props = require("login.utils.PropertyBlockReader").getPropertyTable(reader)
          local dict = require("login.utils.PropertyDictionary")
          got[#got + 1] = dict.get(props, "HP") .. " " .. dict.get(props, "MP") .. " " ..
                          require("login.data.SymbolTable").find(100).key
          kept = reader
        end)
    )"));
    // The body must be written in the order the script reads it: int, string, then the block as
    // count, id and value. The id 99 must equal ActionEvents.G2C_Result, or the bound function
    // would not be reached.
    BinaryWriter w(99);
    w.WriteInt(7);
    w.WriteString("hi");
    w.WriteShort(1);  // a property block of one entry: HP (id 100) = 950
    w.WriteShort(100);
    w.WriteInt(950);
    iBinaryReader r(99, w.body());
    auto* centre = YRPriorityNotificationCenter::sharedPriorityNotificationCenter();
    // The result is the number of observers reached: 1 while the script is bound, and 0 for the
    // same message after UnBind.
    EXPECT_EQ(centre->postMessage(r), 1u);
    yr::LogCapture log;
    ASSERT_TRUE(run(R"(
        ok, msg = pcall(kept.ReadInt, kept)
        ActionEventHandler.UnBind(handle, ActionEvents.G2C_Result)
        local out = BinaryWriter.new(ActionEvents.G2C_Result)
        out:WriteInt(1)
        out:WriteString("x")
        sent = out:send()
    )"));
    EXPECT_EQ(centre->postMessage(r), 0u);
    // The notification centre is shared and TearDown does not touch it, so observers are removed
    // here.
    centre->removeAllObservers();
    auto& host = yr::ScriptHost::instance();
    EXPECT_EQ(host.getGlobal("got"), yr::Value(yr::Value::List{"7 hi false", "950 0 HP"}));
    EXPECT_NE(host.getGlobal("msg").asString().find("ReadInt: the message reader is gone"),
              std::string::npos);
    EXPECT_EQ(host.getGlobal("sent"), yr::Value(false));
    // 70000 is above the largest id, 65535. There is no pcall this time, so the run fails and the
    // text is looked for in the log instead of in msg.
    EXPECT_FALSE(run("BinaryWriter.new(70000)"));
    EXPECT_TRUE(log.contains("BinaryWriter.new: the message id must be a number from 0 to 65535"));
}

// The sample game's resource-download handler hands the server's answer to the resource
// manager: the extend package's reward is then open.
TEST_F(ScriptApiCallsTest, TheRewardAnswerReachesTheResourceManager) {
    // Constructing the manager is enough for the script to find it as ResManager.Instance. This
    // pointer owns it, so the reset() further down is what makes it "gone" for the script.
    auto res = std::make_unique<ResManager>(ResManager::Services{});
    res->rewardKey = "extend.vdx";
    // require looks up game.net.ResDownloadActionHandler below this folder, so it must be set
    // before the script runs.
    yr::ScriptHost::instance().setScriptFolder(std::string(LOGIN_SOURCE_DIR) + "/assets/scripts");
    // The first call puts a number into the list and is refused with an error. The second goes
    // through the handler with a list of one text, the same name as rewardKey.
    ASSERT_TRUE(run(R"(
        ok, msg = pcall(ResManager.Instance.setResRewardData, ResManager.Instance, {"extend.vdx", 3})
        require("game.net.ResDownloadActionHandler").onCanGetReward({"extend.vdx"})
    )"));
    EXPECT_NE(yr::ScriptHost::instance().getGlobal("msg").asString().find(
                  "ResManager:setResRewardData: argument 1 must be a list of texts"),
              std::string::npos);
    EXPECT_TRUE(res->hasResrewardFeedBack());
    EXPECT_TRUE(res->canGetReward());
    res.reset();
    ASSERT_TRUE(
        run("ok, msg = pcall(ResManager.Instance.setResRewardData, ResManager.Instance, {})"));
    EXPECT_NE(yr::ScriptHost::instance().getGlobal("msg").asString().find(
                  "ResManager:setResRewardData: the resource manager is gone"),
              std::string::npos);
}

TEST_F(ScriptApiCallsTest, BadArgumentsAndGoneOwnersAreScriptErrors) {
    // call is Lua source that uses the globals lm and stats, and error is a part of the message it
    // must raise.
    struct Case {
        const char* call;
        const char* error;
    };
    // The cases are a '.' in place of ':', a wrong type, an argument too many and a missing
    // argument, which is reported as nil. The object before the ':' is not counted:
    // lm:getUserId(1) is told "got 1".
    const Case cases[] = {
        {"lm.isReconnect()", "LoginManager:isReconnect: call it as a method, with ':'"},
        {"lm:handleLogOut('yes')",
         "LoginManager:handleLogOut: argument 1 must be a boolean, got string"},
        {"lm:getUserId(1)", "LoginManager:getUserId: takes at most 0 arguments, got 1"},
        {"stats:openWebpage()", "StatisticsMgr:openWebpage: argument 1 must be a string, got nil"},
        {"HttpToolsSend({}, 0, 'x')", "HttpToolsSend: argument 1 must be a string, got table"},
        {"G_specialWord(print)", "G_specialWord: argument 1 must be a string, got function"},
    };
    // These are globals because each run is a chunk of its own, and locals would be lost before
    // the next one.
    ASSERT_TRUE(
        run("lm = LoginWorld.Instance:getLoginManager(); stats = "
            "LoginWorld.Instance:getStatisticsMgr()"));
    for (const auto& c : cases) {
        ASSERT_TRUE(run(std::string("ok, msg = pcall(function() ") + c.call + " end)")) << c.call;
        EXPECT_EQ(yr::ScriptHost::instance().getGlobal("ok"), yr::Value(false)) << c.call;
        EXPECT_NE(yr::ScriptHost::instance().getGlobal("msg").asString().find(c.error),
                  std::string::npos)
            << c.call << ": " << yr::ScriptHost::instance().getGlobal("msg").asString();
    }
    // The script keeps its handles after the login world is gone: a call is an error, not a
    // use of freed memory.
    LoginWorld::destroy();
    // The methods are taken from the kept tables and given the table as self, which equals a call
    // with ':'. TearDown destroys the world once more, so destroy() has to accept a world that is
    // already gone.
    ASSERT_TRUE(run(
        "ok, msg = pcall(lm.isReconnect, lm); ok2, msg2 = pcall(stats.submitExtendData, stats)"));
    EXPECT_EQ(yr::ScriptHost::instance().getGlobal("ok"), yr::Value(false));
    EXPECT_NE(yr::ScriptHost::instance().getGlobal("msg").asString().find(
                  "LoginManager:isReconnect: the login manager is gone"),
              std::string::npos);
    EXPECT_NE(yr::ScriptHost::instance().getGlobal("msg2").asString().find(
                  "the statistics manager is gone"),
              std::string::npos);
}

}  // namespace
