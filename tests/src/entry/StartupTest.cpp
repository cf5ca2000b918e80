#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/CallbackGuard.h"
#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/HttpTools.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGamePresenter.h"
#include "src/HttpToolsSend.h"
#include "src/LoginWorld.h"
#include "src/common/GameError.h"
#include "src/common/GlobalFlags.h"
#include "src/gameevent/GameEvent.h"
#include "src/gameevent/GameEventHandler.h"
#include "src/main.h"
#include "src/object/guaji/LoginGuajiMgr.h"
#include "src/object/manager/ServerMgr.h"
#include "src/scene/SceneManager.h"
#include "tests/src/FakeSceneUI.h"
#include "tests/src/TestDir.h"

namespace {

// Start-up against recording hooks and creation lines in place of the managers built elsewhere.
class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        yr::Director::getInstance().setClock(&clock);
        YRGamePresenter::shared()->reset();
        savedList = LoginWorld::creationList();
        configure("android", {});
        auto& h = Entry::hooks();
        h = {};
        h.switchJitOff = [this] { steps.push_back("jit off"); };
        h.tuneCollector = [this](int p, int s) {
            steps.push_back("gc " + std::to_string(p) + " " + std::to_string(s));
        };
        h.needReadAppResources = [this] {
            steps.push_back("needReadAppResources");
            return readApp;
        };
        h.needCopy = [this] {
            steps.push_back("needCopy");
            return copy;
        };
        h.releaseLoadPackage = [this] { steps.push_back("release"); };
        h.loadVdx = [this] { steps.push_back("loadVdx"); };
        h.createUIManager = [this] { steps.push_back("UIManager"); };
        h.createPackageManagers = [this] { steps.push_back("package managers"); };
        h.requestServerList = [this] {
            steps.push_back("request");
            HttpToolsSend("http://127.0.0.1:1/serverlist.php?account=secret", kTypeGet,
                          "ServerList");
        };
        // The production creation list, each line recording when it is made, and one observer
        // line after it for the fetch-screen event.
        for (auto& c : LoginWorld::creationList())
            c.make = [this, name = c.name, inner = c.make] {
                steps.push_back("make " + name);
                return inner();
            };
        LoginWorld::creationList().push_back(
            {"observer", LoginWorld::Slot::Other, [this] {
                 auto h = std::make_shared<GameEventHandler>();
                 h->Bind(GameEvent::EventShowGetServerListHUD, [this](const yr::ValueList&) {
                     steps.push_back(SceneManager::isInLoginScene() ? "fetch screen (login scene)"
                                                                    : "fetch screen");
                 });
                 return std::shared_ptr<void>(h);
             }});
    }
    void TearDown() override {
        Entry::resetForTests();
        Entry::hooks() = {};
        LoginWorld::creationList() = savedList;
        HttpTools::destroyInstance();
        YRGamePresenter::shared()->reset();
        yr::Director::getInstance().reset();
        yr::Director::getInstance().setClock(nullptr);
        YRGameConfig::getInstance()->setData({});
    }
    void configure(const std::string& platform, std::map<std::string, std::string> switches,
                   bool testMarkers = false) {
        GameConfigData d;
        d.platform = platform;
        d.stringConfig = std::move(switches);
        d.dataDir = dir.path.string();
        d.testMarkers = testMarkers;
        YRGameConfig::getInstance()->setData(d);
    }
    // The login world's lines in the order they were made.
    std::vector<std::string> made() const {
        std::vector<std::string> out;
        for (const auto& s : steps)
            if (s.rfind("make ", 0) == 0) out.push_back(s.substr(5));
        return out;
    }
    std::vector<std::string> requestSteps() const {
        std::vector<std::string> out;
        for (const auto& s : steps)
            if (s != "jit off" && s.rfind("gc", 0) != 0) out.push_back(s);
        return out;
    }

    TestDir dir;
    yr::ManualClock clock;
    FakeSceneUI ui;
    std::vector<LoginWorld::Creation> savedList;
    std::vector<std::string> steps;
    bool readApp = false, copy = false;
};

TEST_F(StartupTest, RunsTheStepsInOrderWithItsLogLines) {
    yr::LogCapture log;
    ASSERT_TRUE(Entry::run());
    // The login world: its managers, the login UI handler, then the message handlers.
    EXPECT_EQ(steps,
              (std::vector<std::string>{
                  "jit off", "gc 100 5000", "needReadAppResources", "needCopy", "release",
                  "loadVdx", "UIManager", "make TipsManager", "make LoginManager", "make ServerMgr",
                  "make NotifyManager", "make StatisticsMgr", "make LoginSettingMgr",
                  "make LoginUIHandler", "make LoginActionHandler", "make HttpHandler",
                  "package managers", "fetch screen (login scene)", "request"}));
    auto at = [&](std::string_view prefix) {
        for (size_t i = 0; i < log.lines().size(); ++i)
            if (log.lines()[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    };
    EXPECT_GE(at("jit off"), 0);
    ASSERT_GE(at("isSdkLogin :"), 0);
    EXPECT_LT(at("isSdkLogin :"), at("islog :"));
    EXPECT_EQ(log.lines()[at("isSdkLogin :")], "isSdkLogin :true");
    EXPECT_EQ(log.lines()[at("islog :")], "islog :false");
    EXPECT_TRUE(
        log.contains(" HttpToolsSend tag=ServerList url=http://127.0.0.1:1/serverlist.php"));
    EXPECT_FALSE(log.contains("secret"));
    EXPECT_TRUE(SceneManager::isInLoginScene());
    EXPECT_EQ(ui.game->getParent(), SceneManager::Instance->logiScene->scene.get());
    auto* w = LoginWorld::Instance;
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->getTipsManager() && w->getLoginManager() && w->getServerMgr() &&
                w->getNotifyManager() && w->getStatisticsMgr() && w->getLoginSettingMgr());
    EXPECT_EQ(w->uiHandler.size(), 1u);
    EXPECT_EQ(w->actionHandler.size(), 2u);
    // The server manager, made after the login manager, still connects through it.
    EXPECT_TRUE(w->getServerMgr()->services().connectServer);
}

TEST_F(StartupTest, BuildSwitches) {
    struct Case {
        const char* platform;
        std::map<std::string, std::string> switches;
        bool sdk, needLog, debugMode, jitOff;
    };
    const Case cases[] = {
        {"android", {}, true, false, false, true},
        {"android", {{"isSdkLogin", ""}}, true, false, false, true},
        {"android", {{"isSdkLogin", "FALSE"}}, true, false, false, true},
        {"android", {{"isSdkLogin", "0"}}, true, false, false, true},
        {"android", {{"isSdkLogin", "false"}}, false, false, false, true},
        {"android", {{"isLog", "1"}}, true, true, false, true},
        {"android", {{"isLog", "true"}}, true, false, false, true},
        {"android", {{"jitOff", "false"}}, true, false, false, false},
        {"android", {{"jitOff", "true"}}, true, false, false, true},
        {"ios", {{"jitOff", "true"}}, true, false, false, false},
        {"win32", {{"isSdkLogin", "true"}, {"isLog", "0"}}, false, true, true, true},
    };
    for (const auto& c : cases) {
        Entry::resetForTests();
        steps.clear();
        configure(c.platform, c.switches);
        yr::LogCapture log;
        ASSERT_TRUE(Entry::run()) << c.platform;
        EXPECT_EQ(Flags::isSdkLogin, c.sdk) << c.platform;
        EXPECT_EQ(Flags::_NEED_LOG, c.needLog) << c.platform;
        EXPECT_EQ(Flags::_DEBUG_MODE, c.debugMode) << c.platform;
        EXPECT_EQ(steps.front() == "jit off", c.jitOff) << c.platform;
        EXPECT_EQ(log.contains("jit off"), c.jitOff) << c.platform;
        bool packageStep = std::find(steps.begin(), steps.end(), "release") != steps.end();
        EXPECT_EQ(packageStep, std::string(c.platform) != "win32") << c.platform;
    }
    // The desktop's log lines still show the switches' own values.
    Entry::resetForTests();
    configure("win32", {{"isLog", "0"}});
    yr::LogCapture log;
    Entry::run();
    EXPECT_TRUE(log.contains("isSdkLogin :true"));
    EXPECT_TRUE(log.contains("islog :false"));
}

TEST_F(StartupTest, PackageDecision) {
    struct Case {
        bool readApp, copy;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {true, false, {"needReadAppResources", "release"}},
        {false, true, {"needReadAppResources", "needCopy", "release"}},
        {false, false, {"needReadAppResources", "needCopy", "release", "loadVdx"}},
    };
    for (const auto& c : cases) {
        Entry::resetForTests();
        steps.clear();
        readApp = c.readApp;
        copy = c.copy;
        Entry::run();
        std::vector<std::string> got(steps.begin() + 2, steps.begin() + 2 + c.want.size());
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(steps[2 + c.want.size()], "UIManager");
    }
}

TEST_F(StartupTest, AnErrorInsideInitEndsStartUpWithTheErrorBlock) {
    LoginWorld::creationList().push_back(
        {"Broken", LoginWorld::Slot::ActionHandler,
         []() -> std::shared_ptr<void> { raiseError("boom in init"); }});
    yr::LogCapture log;
    EXPECT_FALSE(Entry::run());
    const std::string dashes(40, '-');
    const auto& l = log.lines();
    auto first = std::find(l.begin(), l.end(), dashes);
    ASSERT_NE(first, l.end());
    // "error" comes first, through the script runtime's print.
    ASSERT_NE(first, l.begin());
    EXPECT_EQ(*(first - 1), "error");
    ASSERT_LT(first + 2, l.end());
    EXPECT_NE((first + 1)->find("ERROR: boom in init\n"), std::string::npos);
    EXPECT_NE((first + 1)->find("stack traceback:"), std::string::npos);
    EXPECT_EQ(*(first + 2), dashes);
    // The login world exists, but no scene was entered, no event fired, no request sent.
    EXPECT_TRUE(LoginWorld::Instance);
    EXPECT_FALSE(SceneManager::getCurrentGameSceneName());
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "request"), steps.end());
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "package managers"), steps.end());
    EXPECT_FALSE(log.contains("HttpToolsSend"));
}

TEST_F(StartupTest, NilChildGuardLogsTwoErrorLines) {
    Entry::run();
    yr::LogCapture log;
    auto n = yr::Node::create();
    n->addChild(nullptr);
    // The start-up's server-list request may log from the HTTP worker meanwhile: keep the
    // guard's own lines.
    std::vector<std::string> guard;
    for (const auto& l : log.lines())
        if (l.rfind("[ERROR]", 0) == 0) guard.push_back(l);
    ASSERT_EQ(guard.size(), 2u);
    EXPECT_EQ(guard[0], "[ERROR]  addChild nil!!!");
    EXPECT_EQ(guard[1].rfind("[ERROR]  stack traceback:", 0), 0u);
    EXPECT_EQ(n->getChildrenCount(), 0u);
    yr::setNilChildHandler(nullptr);
}

TEST_F(StartupTest, ErrorsLeavingTimersAndQueuedWorkAreLoggedAndTheFrameGoesOn) {
    Entry::run();
    auto& sched = yr::Director::getInstance().scheduler();
    int later = 0;
    sched.scheduleOnce([] { raiseError("error. getFontSizeByName(name): did not find the size"); },
                       0);
    sched.schedule([&](float) { ++later; }, 0);
    yr::MainThreadQueue::instance().post([] { throw GameError("reply handler failed"); });
    yr::LogCapture log;
    EXPECT_NO_THROW(yr::Director::getInstance().advance(1.0 / 60));
    EXPECT_TRUE(log.contains("ERROR: error. getFontSizeByName(name): did not find the size"));
    EXPECT_TRUE(log.contains("ERROR: reply handler failed"));
    EXPECT_EQ(later, 1);
    yr::Director::getInstance().advance(1.0 / 60);
    EXPECT_EQ(later, 2);
    yr::setCallbackErrorHandler(nullptr);
}

TEST_F(StartupTest, RobotNeedsItsDataFileAndTestMarkersAndIsOnlyOnWithItsSwitch) {
    // The production lines: the robot (and its screen observer) after the message handlers,
    // before the demo driver.
    struct Case {
        const char* file;  // nullptr: no myAuto.txt
        bool markers;
        const char* demoAccount;
        const char* robotScreens;
        std::vector<std::string> tail;  // what follows the HTTP handler
        bool on;
    };
    const Case cases[] = {
        {nullptr, false, "", "", {}, false},
        {nullptr, true, "", "", {}, false},
        {R"({"on": true})", false, "", "", {}, false},
        {"{}", true, "", "", {"LoginGuajiMgr"}, false},
        {R"({"on": "true"})", true, "", "", {"LoginGuajiMgr"}, false},
        {R"({"on": true})", true, "", "", {"LoginGuajiMgr"}, true},
        {R"({"on": true})", true, "", "shots", {"LoginGuajiMgr", "LoginGuajiScreens"}, true},
        {nullptr, true, "", "shots", {}, false},
        {nullptr, false, "demo", "", {"DemoDriver"}, false},
        {"{}", true, "demo", "", {"LoginGuajiMgr", "DemoDriver"}, false},
    };
    for (const auto& c : cases) {
        Entry::resetForTests();
        steps.clear();
        std::filesystem::remove(dir.file("myAuto.txt"));
        if (c.file) std::ofstream(dir.file("myAuto.txt")) << c.file;
        std::string shots = *c.robotScreens ? dir.file(c.robotScreens) : "";
        configure("android", {{"demoAccount", c.demoAccount}, {"robotScreens", shots}}, c.markers);
        ASSERT_TRUE(Entry::run());
        auto lines = made();
        auto http = std::find(lines.begin(), lines.end(), "HttpHandler");
        ASSERT_NE(http, lines.end());
        // The test entry comes with the test markers, before the robot.
        std::vector<std::string> tail = c.tail;
        if (c.markers) tail.insert(tail.begin(), "TestEntry");
        EXPECT_EQ(std::vector<std::string>(http + 1, lines.end()), tail)
            << (c.file ? c.file : "no file") << c.markers << c.demoAccount << c.robotScreens;
        EXPECT_EQ(LoginGuajiMgr::Instance != nullptr,
                  !c.tail.empty() && c.tail[0] == "LoginGuajiMgr");
        EXPECT_EQ(gNeedGuaji, c.on) << (c.file ? c.file : "no file");
    }
}

}  // namespace
