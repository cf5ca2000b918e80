// The whole login against a real devserver: the client library's own managers, HTTP and TCP,
// with the test playing the login screens' part (it answers the screen events).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "DevServerHarness.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Node.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/CredentialStore.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRLoginManager.h"
#include "platform/script/ScriptHost.h"
#include "src/LoginGameDef.h"
#include "src/LoginWorld.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/main.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/ServerMgr.h"
#include "src/scene/SceneManager.h"
#include "src/ui/UIManager.h"

namespace {

namespace fs = std::filesystem;
// TearDown searches the whole captured log for this text, so it has to be a string that no
// ordinary log line would contain.
constexpr const char* kPassword = "e2e-Secret-pw";

// Runs the client in the test process against a devserver child process. Chosen game events are
// flattened into `events`; waitEvent runs frames until a wanted one turns up and moves `mark` past
// it. The tests call LoginManager where a screen would, then wait for the event that answers. The
// client is built on process-wide singletons, so TearDown has to put them back for the next test.
class LoginChainE2E : public ::testing::Test {
protected:
    // Called by each test rather than from SetUp, because the server flags differ. Nothing here
    // ticks a frame, so a test can still prepare files before its first wait.
    void start(std::vector<std::string> extra = {}) {
        // The process id keeps parallel test processes apart and the counter separates several
        // starts in one fixture, as in "loginchain-4242-1".
        dir = fs::temp_directory_path() / ("loginchain-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        fs::create_directories(dir / "data");
        std::vector<std::string> args = {"--client-config", (dir / "c.json").string(), "--client-data-dir",
                                         (dir / "data").string(), "--state", (dir / "roles.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<e2e::DevServerProcess>(args);
        // The devserver writes this file, so the process has to be up before it is loaded. An
        // empty optional means there was no error.
        ASSERT_EQ(YRGameConfig::getInstance()->loadFile((dir / "c.json").string()), std::nullopt);
        yr::CredentialStore::setInstance(std::make_unique<yr::MemoryCredentialStore>());
        yr::UserDefault::getInstance().setStorePath((dir / "data" / "UserDefault.json").string());
        yr::FileUtils::getInstance().addSearchPath(std::string(LOGIN_SOURCE_DIR) + "/assets");
        yr::ScriptHost::instance().setScriptFolder(std::string(LOGIN_SOURCE_DIR) + "/assets/scripts");
        // The configuration, credential store, save path and script folder are all set before this
        // call, so the client starts with the test's values and not with a user's own.
        ASSERT_TRUE(Entry::run());
        for (const char* e : {GameEvent::EventGetServerListState, GameEvent::EVENT_LOGIN_UI,
                              GameEvent::EVENT_SELECTSIGNSERVER_UI, GameEvent::EVENT_SELECT_ROLE_UI,
                              GameEvent::EVENT_CREATE_ROLE_UI, GameEvent::EventHeroEnterGame,
                              GameEvent::EventUpdateHeroName, GameEvent::EventDeleteRole,
                              GameEvent::EventErrorCode, GameEvent::EventReconnect})
            GlobalEventSystem->Bind(std::string(e), [this, e](const yr::ValueList& a) {
                // An event becomes its name followed by its arguments, such as
                // "EventGetServerListState 0". A wait can then match the name alone or the name
                // with its leading arguments.
                std::string line = e;
                for (const auto& v : a) line += " " + v.toString();
                events.push_back(line);
            });
    }
    void TearDown() override {
        // The client goes first, while the server is still up, so that stopping the server is not
        // met as a dropped connection by a client in play.
        Entry::resetForTests();
        server.reset();
        yr::Director::getInstance().reset();
        YRGameConfig::getInstance()->setData({});
        yr::CredentialStore::setInstance(nullptr);
        // The path is still empty if a test ended before start() set it.
        if (!dir.empty()) fs::remove_all(dir);
        // Every run's log: no password, no query string.
        // An address followed by its query: "http" ... "?" with no space between.
        auto showsQuery = [](const std::string& l) {
            for (size_t at = l.find("http"); at != std::string::npos; at = l.find("http", at + 1)) {
                if (l.compare(at, 7, "http://") != 0 && l.compare(at, 8, "https://") != 0) continue;
                size_t end = l.find(' ', at);
                if (l.substr(at, end == std::string::npos ? std::string::npos : end - at)
                        .find('?') != std::string::npos)
                    return true;
            }
            return false;
        };
        for (const auto& l : capture.lines()) {
            EXPECT_EQ(l.find(kPassword), std::string::npos) << l;
            EXPECT_FALSE(showsQuery(l)) << l;
        }
    }
    LoginManager* lm() { return LoginWorld::Instance->getLoginManager(); }
    // Index of the first event from `from` on that starts with the prefix.
    std::optional<size_t> find(const std::string& prefix, size_t from = 0) const {
        // rfind with position 0 tests only the start of the string. It is a plain prefix match, so
        // "EventReconnect true 10" would also accept "EventReconnect true 100".
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].rfind(prefix, 0) == 0) return i;
        return std::nullopt;
    }
    bool seen(const std::string& prefix, size_t from = 0) const {
        return find(prefix, from).has_value();
    }
    // Frames on the real clock until the event arrives (or 20 s pass).
    bool waitEvent(const std::string& prefix, double seconds = 20) {
        // The search starts at `mark`, not at the end of the list, so an event raised before this
        // call is still found, without running a frame.
        size_t from = mark;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (std::chrono::steady_clock::now() < until) {
            // Later events of the same frame stay for the next wait.
            if (auto at = find(prefix, from)) {
                // Moves past the match and whatever came before it: with mark 3 and a match at 5,
                // mark becomes 6 and events 3 and 4 can no longer be waited for. Waits must
                // therefore follow the order of the events. A timeout leaves mark alone.
                mark = *at + 1;
                return true;
            }
            // Sleeps until work is queued or the short wait ends, then runs a frame with the real
            // time elapsed, so the client's own timers go on even when no reply comes.
            yr::MainThreadQueue::instance().waitFor(5000);
            yr::Director::getInstance().tickByClock();
        }
        return false;
    }
    static yr::Node* shownNode(const std::string& name) {
        return yr::findNamed(yr::Director::getInstance().getRunningScene().get(), name);
    }
    // Frames on the real clock until a node of that name is shown (or 5 s pass).
    bool frameUntilShown(const std::string& name) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            if (shownNode(name)) return true;
            yr::MainThreadQueue::instance().waitFor(5000);
            yr::Director::getInstance().tickByClock();
        }
        return false;
    }
    // Goes as far as asking for the connection. The caller waits for what follows: the create
    // screen for an account without roles, the select screen for one that has some.
    void loginAs(const std::string& account) {
        ASSERT_TRUE(waitEvent("EventGetServerListState 0"));
        // The fetch screen asks for the login 0.2 s after the list.
        ASSERT_TRUE(waitEvent("EVENT_LOGIN_UI"));
        lm()->login(account, kPassword);
        lm()->setSaveUserNameAndPwd(true);
        auto s = LoginWorld::Instance->getServerMgr()->getServerById(yr::Value("1"));
        ASSERT_TRUE(s);
        lm()->connectServer(s->getServerIp(), s->getServerPort(), s->getServerId());
    }
    void startOffTheDesktop();
    void backToList() {
        // Set before the logout, because handleLogOut may raise events while it runs. Older events
        // are skipped, so the next loginAs needs a fresh server list and cannot match the one from
        // the previous login.
        mark = events.size();
        lm()->handleLogOut();
    }

    // A member, so it is already recording when start() runs the client and still holds the lines
    // when TearDown checks them.
    yr::LogCapture capture;
    fs::path dir;
    int runs = 0;
    std::unique_ptr<e2e::DevServerProcess> server;
    std::vector<std::string> events;
    // Index of the first event that waitEvent has not yet passed. Setting it to events.size()
    // ignores everything recorded so far.
    size_t mark = 0;
};

TEST_F(LoginChainE2E, AccountLoginCreateTakenAndFreeNamesDeleteAndEnterTheSampleGame) {
    start();
    loginAs("alice");
    ASSERT_TRUE(waitEvent("EVENT_CREATE_ROLE_UI"));
    // The saved password belongs in the credential store; the plain preferences file must not
    // carry it under the same key.
    EXPECT_EQ(yr::CredentialStore::instance().load("Login_Password"), std::optional<std::string>(kPassword));
    EXPECT_EQ(yr::UserDefault::getInstance().getStringForKey("Login_Password", "x"), "");
    lm()->requestCharactoCreate(1, 1, yr::Value("Alpha1"));
    ASSERT_TRUE(waitEvent("EventHeroEnterGame"));
    EXPECT_EQ(SceneManager::getCurrentGameSceneName(), std::optional<std::string>("GameScene"));
    EXPECT_TRUE(capture.contains("sample main game: game scene ready, hero"));

    backToList();
    loginAs("bob");
    ASSERT_TRUE(waitEvent("EVENT_CREATE_ROLE_UI"));
    // Names are unique across accounts. The refusal asks for another name and keeps the
    // connection, so the next request goes out on the same login.
    lm()->requestCharactoCreate(1, 1, yr::Value("Alpha1"));  // taken by alice
    ASSERT_TRUE(waitEvent("EventUpdateHeroName"));
    lm()->requestCharactoCreate(2, 2, yr::Value("Bravo1"));
    ASSERT_TRUE(waitEvent("EventHeroEnterGame"));

    backToList();
    loginAs("bob");
    ASSERT_TRUE(waitEvent("EVENT_SELECT_ROLE_UI"));
    // One role shows that the refused name left nothing behind on bob's account.
    ASSERT_EQ(lm()->getLoginHeroList().getLoginHeroList().size(), 1u);
    auto id = lm()->getLoginHeroList().getLoginHeroList()[0]->getCharacterId();
    lm()->requestCharactoRemoveRole(id);
    ASSERT_TRUE(waitEvent("EventDeleteRole"));

    backToList();
    loginAs("alice");
    ASSERT_TRUE(waitEvent("EVENT_SELECT_ROLE_UI"));
    auto alpha = lm()->getLoginHeroList().getLoginHeroList().at(0)->getCharacterId();
    lm()->requestCharactorLogin(alpha, 960, 640);
    ASSERT_TRUE(waitEvent("EventHeroEnterGame"));
    EXPECT_EQ(SceneManager::getCurrentGameSceneName(), std::optional<std::string>("GameScene"));
}

// The sample main game's logout button, pressed by a finger, goes back to the login through
// handleLogOut; the next login enters the game again.
TEST_F(LoginChainE2E, TheMainGameLogsOutToTheFetchScreenAndTheNextLoginEntersAgain) {
    start();
    // start() does not bind this event, so the test records it itself, by name only.
    GlobalEventSystem->Bind(std::string(GameEvent::EventShowGetServerListHUD),
                            [this](const yr::ValueList&) { events.push_back("EventShowGetServerListHUD"); });
    loginAs("erin");
    ASSERT_TRUE(waitEvent("EVENT_CREATE_ROLE_UI"));
    lm()->requestCharactoCreate(3, 2, yr::Value("Erin1"));
    ASSERT_TRUE(waitEvent("EventHeroEnterGame"));
    ASSERT_TRUE(capture.contains("sample main game: game scene ready, hero"));
    // The game read its hero's property block off the role login message itself.
    auto& host = yr::ScriptHost::instance();
    // The script runs in the client's own host and hands its result back through the global
    // heroName.
    ASSERT_TRUE(
        host.runString("local id = GameWorld.Instance:getEntityManager():getHero():getId()\n"
                       "heroName = require('game.net.EntityActionHandler').heroProperties(id).name",
                       "=check"));
    EXPECT_EQ(host.getGlobal("heroName"), yr::Value("Erin1"));

    // The game hid the loading cover once its scene was ready: the button takes the finger.
    mark = events.size();
    ASSERT_TRUE(frameUntilShown("sampleLogoutBtn"));
    EXPECT_EQ(UIManager::Instance->getLoadingSence(), nullptr);
    yr::Node* logout = shownNode("sampleLogoutBtn");
    yr::Size size = logout->getContentSize();
    // The tap lands on the button's centre: a 100 by 40 button is touched at its local point (50,
    // 20), turned into world space. It goes through the dispatcher, as a real finger would,
    // instead of calling the button's handler.
    yr::Director::getInstance().touchDispatcher().tap(
        logout->convertToWorldSpace({size.width / 2, size.height / 2}));
    EXPECT_TRUE(capture.contains("sample main game: log out"));
    ASSERT_TRUE(waitEvent("EventShowGetServerListHUD"));
    EXPECT_EQ(SceneManager::getCurrentGameSceneName(), std::optional<std::string>("LoginScene"));

    loginAs("erin");
    ASSERT_TRUE(waitEvent("EVENT_SELECT_ROLE_UI"));
    const auto& roles = lm()->getLoginHeroList().getLoginHeroList();
    ASSERT_EQ(roles.size(), 1u);
    // The rebirth lookup reads the sample's rebirth data (level 1 of its taoist record).
    EXPECT_EQ(roles[0]->getRebirthLevel(), yr::Value(0));
    lm()->requestCharactorLogin(roles[0]->getCharacterId(), 960, 640);
    ASSERT_TRUE(waitEvent("EventHeroEnterGame"));
    EXPECT_EQ(SceneManager::getCurrentGameSceneName(), std::optional<std::string>("GameScene"));
}

// The devserver keeps a client in play connected past the 15 s packet watchdog.
TEST_F(LoginChainE2E, AClientInPlayStaysConnectedPastThePacketWatchdog) {
    start();
    loginAs("gina");
    ASSERT_TRUE(waitEvent("EVENT_CREATE_ROLE_UI"));
    lm()->requestCharactoCreate(1, 1, yr::Value("Gina1"));
    ASSERT_TRUE(waitEvent("EventHeroEnterGame"));
    // Only what happens after entering the game counts. The loop runs 17 s, 2 s past the watchdog,
    // and keeps ticking so that the client goes on handling its packets and timers.
    size_t from = events.size();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(17);
    while (std::chrono::steady_clock::now() < until) {
        yr::MainThreadQueue::instance().waitFor(5000);
        yr::Director::getInstance().tickByClock();
    }
    EXPECT_FALSE(seen("EventReconnect", from));
    EXPECT_EQ(lm()->getConnectionService()->getState(), ConnectState::Connected);
}

TEST_F(LoginChainE2E, ADropDuringPlayReconnectsWithinTheWindow) {
    start({"--drop-after", "3"});  // auth, role list, role creation; then the link closes
    loginAs("carol");
    ASSERT_TRUE(waitEvent("EVENT_CREATE_ROLE_UI"));
    lm()->requestCharactoCreate(1, 1, yr::Value("Carol1"));
    ASSERT_TRUE(waitEvent("EventReconnect true 10"));
    ASSERT_TRUE(waitEvent("EventReconnect false", 10));
    EXPECT_TRUE(lm()->isReconnect());
    // A successful reconnect must cancel the window's timer; left running, it would later report
    // that the window ran out.
    EXPECT_EQ(lm()->reconnectSchId, yr::kNoTimer);
    EXPECT_FALSE(capture.contains("reconnect window ran out"));
}

TEST_F(LoginChainE2E, ADropThatOutlastsTheWindowShowsTheExitBox) {
    start();
    loginAs("dave");
    ASSERT_TRUE(waitEvent("EVENT_CREATE_ROLE_UI"));
    lm()->requestCharactoCreate(1, 1, yr::Value("Dave1"));
    ASSERT_TRUE(waitEvent("EventHeroEnterGame"));
    // Unlike --drop-after, this ends the process, so nothing is listening when the client tries
    // again.
    server.reset();  // the game server goes away for good
    ASSERT_TRUE(waitEvent("EventReconnect true 10", 20));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!capture.contains("reconnect window ran out") && std::chrono::steady_clock::now() < until) {
        yr::MainThreadQueue::instance().waitFor(5000);
        yr::Director::getInstance().tickByClock();
    }
    EXPECT_TRUE(capture.contains("reconnect window ran out"));
    // `mark` stands just after "EventReconnect true 10", so this covers the whole window up to
    // now.
    EXPECT_FALSE(seen("EventReconnect false", mark));
}

TEST_F(LoginChainE2E, AServerInMaintenanceIsNotEntered) {
    start({"--maintenance"});
    ASSERT_TRUE(waitEvent("EventGetServerListState 0"));
    lm()->requestLogin();
    lm()->login("erin", kPassword);
    auto* servers = LoginWorld::Instance->getServerMgr();
    // The server is chosen through ServerMgr here. loginAs would call connectServer directly and
    // pass by the maintenance handling under test.
    servers->handleServerLogin(servers->getServerById(yr::Value("1")));
    // Something that must not happen has no event to wait for, so frames run for 2 s to give a
    // bridge request time to appear in the log.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        yr::MainThreadQueue::instance().waitFor(5000);
        yr::Director::getInstance().tickByClock();
    }
    EXPECT_FALSE(capture.contains("tag=BridgeAuth"));
    EXPECT_TRUE(capture.contains("tag=notify"));
}

TEST_F(LoginChainE2E, ARefusedBridgeIsRetriedOnceAndConnectsNothing) {
    // The bridge answers with code 9, where a successful answer carries 0.
    start({"--bridge-code", "9"});
    loginAs("fred");
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < until) {
        yr::MainThreadQueue::instance().waitFor(5000);
        yr::Director::getInstance().tickByClock();
    }
    size_t errors = 0;
    // Each comparison adds 0 or 1. The first attempt and its single retry make 2; a third would
    // mean the retry is not limited.
    for (const auto& l : capture.lines()) errors += l.rfind("handleBridgeAuth error:", 0) == 0;
    EXPECT_EQ(errors, 2u);
    EXPECT_TRUE(lm()->isRetryBridge);  // spent until the box is answered
    EXPECT_FALSE(capture.contains("ConnectionService:doConnect"));
}

// Off the desktop the version check runs: the client holds the packages the server lists. The
// stand-in SDK logs in and the server entry screen comes.
void LoginChainE2E::startOffTheDesktop() {
    const fs::path assets = fs::path(LOGIN_BINARY_DIR) / "assets";
    // Client files are chosen by platform, and the key path must match the packages copied below.
    start({"--client-platform", "android", "--client-package-key",
           (assets / "keys/vdx.public").string()});
    // Has to come after start(), which creates the data folder, and before the first waitEvent,
    // which runs the first frames.
    for (const char* p : {"base.vdx", "extend.vdx"})
        fs::copy_file(assets / "packages" / p, dir / "data" / p);
    ASSERT_TRUE(waitEvent("EventGetServerListState 0"));
    // No account or password is passed here: the SDK supplies the identity, and the answer is the
    // server entry screen instead of the login screen.
    lm()->requestLogin();
    ASSERT_TRUE(waitEvent("EVENT_SELECTSIGNSERVER_UI"));
    auto s = LoginWorld::Instance->getServerMgr()->getServerById(yr::Value("1"));
    ASSERT_TRUE(s);
    lm()->connectServer(s->getServerIp(), s->getServerPort(), s->getServerId());
}

TEST_F(LoginChainE2E, SdkPathLogsInThroughTheStandInSdk) {
    startOffTheDesktop();
    ASSERT_TRUE(waitEvent("EVENT_CREATE_ROLE_UI"));
}

// Entering the game off the desktop sends the client information; the game server reads the
// sample channel table's id for the build's channel code (1001) and platform in its field 5.
TEST_F(LoginChainE2E, TheClientInfoCarriesTheMainGamesChannelId) {
    startOffTheDesktop();
    ASSERT_TRUE(waitEvent("EVENT_CREATE_ROLE_UI"));
    lm()->requestCharactoCreate(1, 1, yr::Value("Hana1"));
    ASSERT_TRUE(waitEvent("EventHeroEnterGame"));
    nlohmann::json infos = nlohmann::json::array();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The record can reach the server a little after the client enters the game, so the endpoint
    // is polled for up to 5 s, with a pause only while the list is empty.
    while (infos.empty() && std::chrono::steady_clock::now() < until) {
        infos = nlohmann::json::parse(e2e::http(server->url("/clientInfo/records")).body);
        if (infos.empty()) yr::MainThreadQueue::instance().waitFor(20000);
    }
    // Exactly one record: a client that sent its information twice would fail here, and the dump
    // shows what arrived.
    ASSERT_EQ(infos.size(), 1u) << infos.dump();
    EXPECT_EQ(infos[0]["channelId"], "dev-android");
    EXPECT_EQ(infos[0]["platform"], 2);
    EXPECT_EQ(infos[0]["serverId"], "1");
}

TEST_F(LoginChainE2E, MalformedServerListEndsInFormatError) {
    // Only the named answer is broken. State 2 is the format error, where a good list gives the 0
    // that the other tests wait for.
    start({"--malformed-json", "loginSetting"});
    ASSERT_TRUE(waitEvent("EventGetServerListState 2"));
}

}  // namespace
