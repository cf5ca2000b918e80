#include "platform/engine/UserDefault.h"
#include "platform/native/CredentialStore.h"
#include "src/config/LoginWords.h"
#include "tests/src/TestDir.h"
#include "tests/src/login/LoginFixture.h"

namespace {

using yr::Value;

class LoginManagerTest : public LoginFixture {
protected:
    void listAccepted() {
        lm->handleServerList(200, kGoodList);
        ASSERT_EQ(lm->getServerListErrCode(), ServerListCode::Success);
    }
    void enterServer() {
        listAccepted();
        lm->login("demo", "pw");
        lm->connectServer(Value("127.0.0.1"), Value(7001), Value("1"));
    }
    // A game-server connection through the connection service: the native connect answered.
    void connected() {
        lm->getConnectionService()->connect(Value("127.0.0.1"), Value(7001));
        advance(0.15);
        ASSERT_FALSE(tcpResults.empty());
        tcpResults.back()(0);
        ASSERT_EQ(lm->getConnectionService()->getState(), ConnectState::Connected);
    }
    // The two ways back to the first screen.
    std::vector<std::pair<std::string, std::function<void()>>> waysBack() {
        return {{"handleLogOut", [this] { lm->handleLogOut(); }},
                {"clearAndReturnLogin", [this] { lm->clearAndReturnLogin(); }}};
    }
};

TEST_F(LoginManagerTest, ServerListRepliesGiveTheirCodeAndAFormatErrorLeavesNoServers) {
    struct Case {
        int status;
        std::string body;
        int code;
    };
    const Case cases[] = {
        {500, "oops", ServerListCode::NetworkError},
        {200, "{not json", ServerListCode::FormatError},
        {200, R"({"resVer":{"pvr":{}}})", ServerListCode::FormatError},
        {200, R"({"serversList":[{"id":"9","ip":"h","port":1}],"resVer":{"baseUrl":"b"}})", ServerListCode::FormatError},
        {200, kGoodList, ServerListCode::Success},
    };
    for (const auto& c : cases) {
        log.clear();
        lm->requestServerList();
        EXPECT_EQ(lm->getServerListErrCode(), ServerListCode::Waiting);
        lm->handleServerList(c.status, c.body);
        EXPECT_EQ(lm->getServerListErrCode(), c.code) << c.body;
        EXPECT_EQ(count("event EventGetServerListState " + std::to_string(c.code)), 1u) << c.body;
    }
    EXPECT_EQ(servers->getServerList().size(), 1u);
    EXPECT_TRUE(saw("install"));
    // A refused reply retried: its servers are listed once, not twice.
    for (int i = 0; i < 2; ++i) lm->handleServerList(200, cases[3].body);
    EXPECT_EQ(servers->getServerList().size(), 1u);
    EXPECT_TRUE(saw("step 10000"));
    EXPECT_TRUE(saw("step 10030"));
}

TEST_F(LoginManagerTest, TestListSwitchesOncePerRequestEvenWhenItNamesItself) {
    std::string body = std::string(kGoodList);
    body.insert(body.size() - 1, R"(,"testVersion":"0.1.6.0","backupStaticServerAddr":"http://test/list")");
    lm->requestServerList();
    lm->handleServerList(200, body);
    EXPECT_EQ(lm->getServerListErrCode(), ServerListCode::Waiting);
    EXPECT_TRUE(saw("GET ServerList http://test/list"));
    EXPECT_EQ(count("event EventGetServerListState 0"), 0u);
    // The test list names itself: taken as it is.
    lm->handleServerList(200, body);
    EXPECT_EQ(lm->getServerListErrCode(), ServerListCode::Success);
    EXPECT_EQ(count("event EventGetServerListState 0"), 1u);
    EXPECT_EQ(count("GET ServerList http://test/list"), 1u);
}

TEST_F(LoginManagerTest, AccountLoginEncodesTheNameAndTheBridgeQueryIsSent) {
    listAccepted();
    lm->login("a&b=c", "secret");
    EXPECT_TRUE(saw("event EVENT_SELECTSIGNSERVER_UI"));
    EXPECT_EQ(lm->authData.find("a&b"), std::string::npos);
    lm->connectServer(Value("127.0.0.1"), Value(7001), Value("1"));
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(saw("spinner 10"));
    EXPECT_TRUE(saw("loadScript"));
    EXPECT_EQ(log.back().rfind("POST BridgeAuth ", 0), 0u);
    EXPECT_NE(log.back().find("&serverId=1"), std::string::npos);
    for (const auto& l : log) EXPECT_EQ(l.find("secret"), std::string::npos);
}

TEST_F(LoginManagerTest, ConnectServerWithAMissingValueDoesNothing) {
    listAccepted();
    log.clear();
    lm->connectServer(Value("127.0.0.1"), Value(), Value("1"));
    EXPECT_TRUE(log.empty());
}

TEST_F(LoginManagerTest, BridgeRepliesTakeTheFirstMatchingCase) {
    struct Case {
        int status;
        std::string body;
        std::vector<std::string> expect;  // lines that must be recorded
    };
    // Nested past any sane depth (a serialiser walking it would overflow the stack).
    const std::string deep =
        R"({"code":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
    const Case cases[] = {
        {500, "", {"tip 服务器验证下发数据为空", "hideSpinner"}},
        {500, "{}", {"tip 桥接认证出错", "hideSpinner"}},
        {200, "{bad", {"tip Error:  not JSON at byte 2", "hideSpinner"}},
        {200, R"({"code":1,)", {"tip Error:  JSON cut short at byte 11", "hideSpinner"}},
        {200, deep, {"tip Error:  nested deeper than 64 at byte 72", "hideSpinner"}},
        {200, R"({"code":1,"msg":"banned"})", {"box banned", "hideSpinner"}},
        {200, R"({"code":1,"msg":{"text":"banned"}})", {"box ", "hideSpinner"}},
        {200,
         R"({"code":0,"identityId":"7","userName":"a%20b","tstamp":5,"sign":"s"})",
         {"tcp 127.0.0.1:7001"}},
    };
    for (const auto& c : cases) {
        enterServer();
        log.clear();
        lm->handleBridgeAuth(c.status, c.body);
        advance(0.2);
        for (const auto& line : c.expect)
            EXPECT_TRUE(saw(line)) << c.body.substr(0, 40) << " -> " << line;
        for (const auto& line : log) EXPECT_EQ(line.find("nil"), std::string::npos) << line;
    }
    EXPECT_EQ(lm->gameServerAuthData["userName"], Value("a b"));
    EXPECT_FALSE(lm->isRetryBridge);
}

TEST_F(LoginManagerTest, AFailedBridgeCodeIsLoggedByItsKindOrAShortPrefix) {
    struct Case {
        std::string body;
        std::string line;
    };
    const std::string big(1 << 20, 'x');
    const Case cases[] = {
        {R"({"code":1})", "handleBridgeAuth error:1"},
        {R"({"code":2.5})", "handleBridgeAuth error:2.5"},
        {"{}", "handleBridgeAuth error:absent"},
        {"[1,2]", "handleBridgeAuth error:absent"},
        {R"({"code":{"a":[1,2]}})", "handleBridgeAuth error:object"},
        {R"({"code":[1]})", "handleBridgeAuth error:array"},
        {R"({"code":null})", "handleBridgeAuth error:null"},
        {R"({"code":"0"})", "handleBridgeAuth error:\"0\""},
        {R"({"code":"a\nb"})", "handleBridgeAuth error:\"a?b\""},
        {R"({"code":")" + big + R"("})",
         "handleBridgeAuth error:\"" + std::string(32, 'x') + "\"... (1048576 bytes)"},
    };
    for (const auto& c : cases) {
        enterServer();
        lm->isRetryBridge = false;
        yr::LogCapture capture;
        lm->handleBridgeAuth(200, c.body);
        EXPECT_TRUE(lm->isRetryBridge) << c.line;
        auto lines = capture.lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.line;
        for (const auto& l : lines) EXPECT_LT(l.size(), 200u) << l.substr(0, 80);
    }
}

TEST_F(LoginManagerTest, AFailedBridgeIsRetriedOnceThenShowsTheBox) {
    enterServer();
    log.clear();
    lm->handleBridgeAuth(200, R"({"code":"0"})");  // a text code is a failure
    EXPECT_TRUE(lm->isRetryBridge);
    EXPECT_EQ(log.back().rfind("POST BridgeAuth ", 0), 0u);
    lm->handleBridgeAuth(200, "{}");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "服务器认证出错, 点击确定后自动重新登录");
    boxes[0].press(0);
    EXPECT_FALSE(lm->isRetryBridge);
    EXPECT_TRUE(saw("event EVENT_LOGIN_UI"));
}

TEST_F(LoginManagerTest, Sec2StrTable) {
    game.words = {{13007, "D"}, {13640, "H"}, {13642, "S"}};
    const std::pair<long long, std::string> cases[] = {
        {90061, "1D"}, {3700, "1H"}, {125, "02:05"}, {7, "07S"}, {-5, "00S"}, {8640, "2H"},
    };
    for (const auto& [s, text] : cases) EXPECT_EQ(LoginManager::sec2str(Value(s)), text) << s;
    EXPECT_EQ(LoginManager::sec2str(Value("x")), "00S");
}

TEST_F(LoginManagerTest, DisconnectMessageShowsACodeLineOnlyForFailures) {
    game.answers["word"] = {Value("s")};
    const std::pair<int64_t, std::string> cases[] = {
        {0x100000000LL, "您与服务器的连接已断开"},
        {0x100000001LL, "您与服务器的连接已断开"},
        {0x80000008LL, "您与服务器的连接已断开\n错误码:0x80000008(05s前)"},
    };
    for (const auto& [id, text] : cases) {
        g_lastErrorInfo = {995, "", id};
        EXPECT_EQ(lm->constructDisconectMsg(), text);
    }
    g_lastErrorInfo = {};
}

TEST_F(LoginManagerTest, ReconnectWindowOpensOnceAndEndsInTheExitBoxAtTenSeconds) {
    SceneManager::switchTo("GameScene");
    game.answers["word"] = {Value("w")};
    lm->tcpEventHandler(Value(ConnectState::Disconnect));
    lm->tcpEventHandler(Value(ConnectState::Disconnect));
    EXPECT_EQ(count("event EventReconnect true 10"), 1u);
    EXPECT_TRUE(lm->isReconnect());
    advance(9.99);
    EXPECT_TRUE(boxes.empty());
    advance(0.02);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(lm->reconnectSchId, yr::kNoTimer);
    boxes[0].press(0);
    EXPECT_TRUE(saw("exit 0"));
}

TEST_F(LoginManagerTest, HeroEnteredEndsTheWindowAndStartsOneWatchdog) {
    SceneManager::switchTo("GameScene");
    connected();
    tcpResults.back()(1);  // dropped during play: the window opens and a reconnect starts
    advance(0.15);
    tcpResults.back()(0);
    lastPacketMs = clock.nowMillis();  // no packet from here on
    GlobalEventSystem->Fire(std::string(GameEvent::EventHeroEnterGame));
    GlobalEventSystem->Fire(std::string(GameEvent::EventHeroEnterGame));
    EXPECT_EQ(lm->reconnectSchId, yr::kNoTimer);
    EXPECT_TRUE(saw("event EventReconnect false"));
    EXPECT_EQ(count("deleteLoginRes"), 2u);
    const size_t tcp = count("tcp 127.0.0.1:7001");
    advance(14);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(count("event EventReconnect true 10"), 1u);
    // 15 s without a packet: the watchdog disconnects once, the window opens again and one
    // reconnect starts; no second watchdog cuts that attempt.
    advance(2);
    EXPECT_EQ(count("event EventReconnect true 10"), 2u);
    advance(3);
    EXPECT_EQ(count("tcp 127.0.0.1:7001"), tcp + 1);
}

TEST_F(LoginManagerTest, SdkLoginDoneReportsItsStepAndOutsideTheLoginSceneLogsOut) {
    struct Case {
        const char* scene;
        bool serverScreen;
    };
    for (const Case& c : {Case{"LoginScene", true}, Case{"GameScene", false}}) {
        log.clear();
        SceneManager::switchTo(c.scene);
        lm->onSdkLoginDone();
        EXPECT_EQ(count("step 10040"), 1u) << c.scene;
        EXPECT_EQ(saw("event EVENT_SELECTSIGNSERVER_UI"), c.serverScreen) << c.scene;
        EXPECT_EQ(saw("event EventShowGetServerListHUD"), !c.serverScreen) << c.scene;
    }
}

TEST_F(LoginManagerTest, TheWayBackToTheLoginEndsAnOpenReconnectWindow) {
    for (const auto& [name, back] : waysBack()) {
        SceneManager::switchTo("GameScene");
        lm->tcpEventHandler(Value(ConnectState::Disconnect));
        ASSERT_NE(lm->reconnectSchId, yr::kNoTimer);
        back();
        EXPECT_EQ(lm->reconnectSchId, yr::kNoTimer) << name;
        // A connection made at the login outlives the old window's 10 s.
        connected();
        const int closes = tcpCloses;
        advance(11);
        EXPECT_TRUE(boxes.empty()) << name;
        EXPECT_EQ(lm->getConnectionService()->getState(), ConnectState::Connected) << name;
        EXPECT_EQ(tcpCloses, closes) << name;
        lm->getConnectionService()->slientDisConnect();
    }
}

TEST_F(LoginManagerTest, SecretsAreForgottenOnTheWayBackAndThePasswordOnceSaved) {
    for (const auto& [name, back] : waysBack()) {
        enterServer();
        lm->handleBridgeAuth(200,
                             R"({"code":0,"identityId":"7","userName":"a","tstamp":5,"sign":"s"})");
        ASSERT_FALSE(lm->passWord.empty());
        ASSERT_FALSE(lm->authData.empty());
        ASSERT_FALSE(lm->gameServerAuthData.empty());
        back();
        EXPECT_EQ(lm->passWord, "") << name;
        EXPECT_EQ(lm->authData, "") << name;
        EXPECT_TRUE(lm->gameServerAuthData.empty()) << name;
    }
    TestDir dir;
    yr::UserDefault::getInstance().setStorePath(dir.file("ud.json"));
    yr::CredentialStore::setInstance(std::make_unique<yr::MemoryCredentialStore>());
    lm->login("demo", "pw");
    lm->saveUserAndPwd(true);
    EXPECT_EQ(yr::CredentialStore::instance().load("Login_Password"),
              std::optional<std::string>("pw"));
    EXPECT_EQ(lm->passWord, "");
    yr::CredentialStore::setInstance(nullptr);
}

TEST_F(LoginManagerTest, TheTestServerAddressIsLoggedOnlyUpToItsQuery) {
    testServer = "http://test/list?token=abc";
    yr::LogCapture capture;
    lm->requestServerList();
    EXPECT_TRUE(saw("GET ServerList http://test/list?token=abc"));
    EXPECT_TRUE(capture.contains("use test enviorment:http://test/list"));
    EXPECT_FALSE(capture.contains("token=abc")) << capture.joined();
}

TEST_F(LoginManagerTest, ClientUpdateDecisions) {
    struct Case {
        std::string ver, mini, client;
        int sdkNumber;
        bool due, forced;
        std::string channel;
    };
    const Case cases[] = {
        {"0.2.0.3", "0.1.0.0", "0.2.0.6", 7, true, false, "0.2.0.7"},
        {"0.2.0.3", "0.2.0.0", "0.2.0.4", 5, true, true, "0.2.0.5"},
        {"0.2.0.7", "0.1.0.0", "0.2.0.7", 7, false, false, "0.2.0.7"},
        {"0.2.0.3", "0.1.0.0", "not a version", 7, false, false, "0.2.0.7"},
    };
    for (const auto& c : cases) {
        std::string body = R"({"serversList":[{"id":"1","ip":"h","port":1,"clientVer":")" + c.ver +
                           R"(","clientMiniVer":")" + c.mini + R"("}],"resVer":{"pvr":{}},"sdkVersion":)" +
                           std::to_string(c.sdkNumber) + "}";
        lm->handleServerList(200, body);
        servers->setSelectServer(Value("h"), Value(1), Value("1"));
        clientVersion = c.client;
        auto check = lm->checkUpdateVersion();
        ASSERT_TRUE(check);
        EXPECT_EQ(check->due, c.due) << c.client;
        EXPECT_EQ(check->forced, c.forced) << c.client;
        EXPECT_EQ(check->version, c.channel);
    }
}

TEST_F(LoginManagerTest, UpdateWithoutAddressGoesOnUnlessForced) {
    listAccepted();
    clientVersion = "0.2.0.6";  // channel version 0.2.0.7 is newer, not forced
    lm->connectServer(Value("127.0.0.1"), Value(7001), Value("1"));
    EXPECT_TRUE(saw("loadScript"));
    log.clear();
    clientVersion = "0.0.0.1";  // below the minimum: forced
    lm->connectServer(Value("127.0.0.1"), Value(7001), Value("1"));
    EXPECT_FALSE(saw("loadScript"));
    EXPECT_FALSE(saw("spinner 10"));
}

TEST_F(LoginManagerTest, AcceptedAuthAsksForRolesOrLogsTheHeroInAgainAfterAReconnect) {
    struct Case {
        int mode;
        bool hero;
        bool roleList;
    };
    const Case cases[] = {{ConnectMode::Normal, true, true}, {ConnectMode::Reconnect, false, true},
                          {ConnectMode::Reconnect, true, false}};
    for (const auto& c : cases) {
        log.clear();
        game.answers.clear();
        if (c.hero) {
            game.answers["worldExists"] = {Value(true)};
            game.answers["heroExists"] = {Value(true)};
            game.answers["heroId"] = {Value("h1")};
        }
        lm->connectMode = c.mode;
        lm->handleUseAuthSuccess();
        EXPECT_EQ(saw("event EventSaveUserNameAndPwd"), c.roleList) << c.mode << c.hero;
        EXPECT_EQ(count("send"), 1u);
    }
}

TEST(LoginUpdateUrl, TemplatesKeepUnknownGroups) {
    EXPECT_EQ(LoginManager::fillTemplate("http://u/{gameKey}/{x}/{version}{version}/{",
                                         {{"gameKey", "g"}, {"version", "{gameKey}"}}),
              "http://u/g/{x}/{gameKey}{gameKey}/{");
    EXPECT_EQ(LoginManager::getQDVersion(Value("0.2.0.3"), Value(300)), "0.2.1.44");
    EXPECT_EQ(LoginManager::getQDVersion(Value(3), Value(1)), "");
}

}  // namespace

namespace {

// A game server that takes the connection and never answers the login: after the spinner's
// time the client closes it and says so; the next try that gets answers stays connected.
TEST_F(LoginManagerTest, AServerThatNeverAnswersTheLoginIsLeftAfterTheSpinnersTime) {
    SceneManager::switchTo("LoginScene");
    const std::string tip = "tip " + std::string(Config::LoginWords[Config::kWordServerSilent]);
    lastPacketMs = clock.nowMillis();  // nothing comes from here on
    connected();
    ASSERT_TRUE(saw("send"));
    const int closes = tcpCloses;
    advance(LoginManager::kConnectSpinnerSeconds - 0.1);
    EXPECT_EQ(lm->getConnectionService()->getState(), ConnectState::Connected);
    EXPECT_FALSE(saw(tip));
    advance(0.2);
    EXPECT_EQ(lm->getConnectionService()->getState(), ConnectState::Disconnect);
    EXPECT_EQ(tcpCloses, closes + 1);
    EXPECT_TRUE(saw("hideSpinner"));
    EXPECT_EQ(count(tip), 1u);
    EXPECT_TRUE(boxes.empty());

    // Enter again; this time the server answers.
    lastPacketMs.reset();
    connected();
    advance(LoginManager::kConnectSpinnerSeconds + 1);
    EXPECT_EQ(lm->getConnectionService()->getState(), ConnectState::Connected);
    EXPECT_EQ(count(tip), 1u);
    lm->getConnectionService()->slientDisConnect();
}

}  // namespace
