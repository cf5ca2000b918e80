#include "protocol/MessageIds.h"
#include "protocol/PropertyBlock.h"
#include "src/actionEvent/LoginActionHandler.h"
#include "src/object/manager/StatisticsMgr.h"
#include "tests/src/login/LoginFixture.h"

namespace {

using yr::Value;
using A = protocol::ActionEvents;

class LoginActionHandlerTest : public LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        services = handlerServices();
        handler = std::make_unique<LoginActionHandler>(services, false);
        SceneManager::resetCurrentName();
    }
    // A role login message; its property block holds the given entries.
    static BinaryWriter roleLoginMessage(const std::string& heroId,
                                         const std::vector<protocol::PropertyEntry>& props = {}) {
        BinaryWriter w(A::G2C_Charactor_Login);
        w.WriteString(heroId);
        w.WriteShort(2);
        EXPECT_TRUE(protocol::writePropertyBlock(w, props));
        w.WriteShort(0);
        return w;
    }
    // Delivers a message the way the connection does: through the notification centre.
    static void post(const BinaryWriter& w) {
        iBinaryReader r(w.messageId(), w.body());
        YRPriorityNotificationCenter::sharedPriorityNotificationCenter()->postMessage(r);
    }
    void TearDown() override {
        handler.reset();
        LoginFixture::TearDown();
    }
    void result(int request, int32_t err) {
        BinaryWriter w(A::G2C_Result);
        w.WriteShort(request);
        w.WriteInt(err);
        iBinaryReader r(A::G2C_Result, w.body());
        handler->onLoginResult(r);
    }
    static BinaryWriter roleList(const std::vector<std::pair<std::string, int>>& roles, int count) {
        BinaryWriter w(A::G2C_Charactor_Get);
        w.WriteChar(count);
        for (const auto& [name, level] : roles) {
            w.WriteString("id-" + name);
            w.WriteString(name);
            w.WriteShort(level);
            w.WriteChar(1);
            w.WriteChar(2);
        }
        return w;
    }
    void roleLogin(const std::string& heroId, int symbolId = -1) {
        BinaryWriter w(A::G2C_Charactor_Login);
        w.WriteString(heroId);
        w.WriteShort(2);
        w.WriteShort(symbolId < 0 ? 0 : 1);
        if (symbolId >= 0) w.WriteShort(symbolId);
        w.WriteShort(0);
        iBinaryReader r(A::G2C_Charactor_Login, w.body());
        handler->onCharacterLogin(r);
    }
    LoginActionHandler::Services services;
    std::unique_ptr<LoginActionHandler> handler;
};

TEST_F(LoginActionHandlerTest, ResultsAreRecordedAsSixtyFourBitCodes) {
    result(A::C2G_Chat_World, 0);
    EXPECT_EQ(g_lastErrorInfo.id, 4294967296LL);
    EXPECT_EQ(g_lastErrorInfo.time, now);
    result(A::C2G_User_Auth, -2147483640);
    EXPECT_EQ(g_lastErrorInfo.id, 0x80000008LL);
    EXPECT_TRUE(saw("event EventErrorCode 100 2147483656"));
    g_lastErrorInfo = {};
}

TEST_F(LoginActionHandlerTest, TheFirstMatchingRuleAloneRuns) {
    struct Case {
        int request;
        int32_t err;
        std::string line;     // recorded by the rule that must run ("" = none)
        std::string notLine;  // recorded only by a later rule
    };
    const Case cases[] = {
        {A::C2G_Charactor_Get, -2147480839, "gotoRechargeView",
         "loginCharactorGetResult errCode:-2147480839"},
        {A::C2G_Charactor_Get, -2147483640, "event EVENT_SELECT_ROLE_UI", ""},
        {A::C2G_Charactor_Login, -2147483640, "hideCover", ""},
        {A::C2G_UseSkill, static_cast<int32_t>(0x80000137u), "switchTarget", ""},
        {A::C2G_UseSkill, static_cast<int32_t>(0x80000133u), "", "switchTarget"},
        {A::C2G_Advanced_GetReward, static_cast<int32_t>(0x80000004u), "",
         "tip 昵称太短，昵称取2-4中文字符，4-8英文字符，区分大小写"},
        {A::C2G_Charactor_Reg, static_cast<int32_t>(0x80000004u),
         "tip 昵称太短，昵称取2-4中文字符，4-8英文字符，区分大小写", ""},
        {A::C2G_Charactor_Reg, static_cast<int32_t>(0x80000006u), "event EventUpdateHeroName", ""},
        // Any refused creation takes the cover and the spinner away.
        {A::C2G_Charactor_Reg, static_cast<int32_t>(0x80000099u), "hideCover", ""},
        {A::C2G_Charactor_Reg, static_cast<int32_t>(0x80000099u), "hideSpinner", ""},
        {A::C2G_Charactor_Login, static_cast<int32_t>(0x80000099u), "", "hideCover"},
    };
    for (const auto& c : cases) {
        log.clear();
        game.calls.clear();
        yr::LogCapture logged;
        result(c.request, c.err);
        auto seen = [&](const std::string& l) {
            return saw(l) || game.countOf(l) > 0 || logged.contains(l);
        };
        if (!c.line.empty()) {
            EXPECT_TRUE(seen(c.line)) << c.request << " " << c.err;
        }
        if (!c.notLine.empty()) {
            EXPECT_FALSE(seen(c.notLine)) << c.request << " " << c.err;
        }
    }
}

TEST_F(LoginActionHandlerTest, MountRequestsAreThoseStrictlyBetween1100And1199) {
    const std::pair<int, bool> cases[] = {{1100, false}, {1101, true}, {1198, true}, {1199, false}};
    for (const auto& [id, mount] : cases) {
        log.clear();
        result(id, static_cast<int32_t>(0x80000004u));
        // onCommonResult hides both overlays for this code; the mount rule does not.
        EXPECT_EQ(saw("hideCover"), !mount) << id;
    }
}

TEST_F(LoginActionHandlerTest, RoleListsOpenTheirScreenAndAShortListKeepsTheOldOne) {
    auto run = [this](const BinaryWriter& w) {
        iBinaryReader r(A::G2C_Charactor_Get, w.body());
        handler->onCharacterGet(r);
    };
    run(roleList({}, 0));
    EXPECT_TRUE(saw("event EVENT_CREATE_ROLE_UI"));
    run(roleList({{"a", 12}, {"b", 39}}, 2));
    EXPECT_EQ(count("event EVENT_SELECT_ROLE_UI"), 1u);
    EXPECT_FALSE(needExtend);
    ASSERT_EQ(lm->getLoginHeroList().getLoginHeroList().size(), 2u);
    EXPECT_EQ(lm->getLoginHeroList().getLoginHeroList()[1]->getName(), Value("b"));
    run(roleList({{"c", 40}}, 3));  // fewer roles than its count
    EXPECT_EQ(lm->getLoginHeroList().getLoginHeroList().size(), 2u);
    EXPECT_FALSE(needExtend);
    run(roleList({{"c", 40}}, 1));
    EXPECT_TRUE(needExtend);
    EXPECT_EQ(lm->getLoginHeroList().getLoginHeroList().size(), 1u);
}

TEST_F(LoginActionHandlerTest, EnterGameLoadsBatchesOnTheirTicksAndEntersAtTick12) {
    SceneManager::switchTo("LoginScene");
    roleLogin("hero-1");
    std::map<int, size_t> loadsByTick;
    size_t before = 0;
    for (int tick = 1; tick <= 11; ++tick) {
        advance(0.05);
        loadsByTick[tick] = game.countOf("loadModule") - before;
        before = game.countOf("loadModule");
        EXPECT_FALSE(saw("event EventHeroEnterGame")) << tick;
    }
    const std::map<int, size_t> expected = {{1, 14}, {2, 18}, {3, 19}, {4, 18}, {5, 0}, {6, 20},
                                            {7, 0},  {8, 13}, {9, 13}, {10, 17}, {11, 0}};
    EXPECT_EQ(loadsByTick, expected);
    advance(0.05);  // 0.60 s
    EXPECT_EQ(count("event EventHeroEnterGame"), 1u);
    EXPECT_TRUE(saw("switch GameScene"));
    EXPECT_TRUE(saw("step 10130"));
    EXPECT_FALSE(saw("report createRole"));
    EXPECT_EQ(handler->onCharacterLoginSchId, yr::kNoTimer);
    advance(1.0);
    EXPECT_EQ(count("event EventHeroEnterGame"), 1u);
}

TEST_F(LoginActionHandlerTest, ABadRoleLoginDoesNotRestartARunningSequence) {
    SceneManager::switchTo("LoginScene");
    roleLogin("first");
    advance(0.35);
    roleLogin("bad", 32000);  // a symbol id the table lacks
    EXPECT_EQ(handler->count, 7);
    advance(0.25);
    EXPECT_EQ(count("event EventHeroEnterGame"), 1u);
    EXPECT_EQ(game.countOf("createHero first"), 1u);
}

TEST_F(LoginActionHandlerTest, TheHeroEntersWithThePropertyGettersValues) {
    // Records the arguments of every main-game call, with their kinds.
    struct Recorder : MainGameCalls {
        MainGameCalls* inner;
        std::map<std::string, yr::ValueList> args;
        std::optional<yr::ValueList> call(const std::string& op, const yr::ValueList& a) override {
            args[op] = a;
            return inner->call(op, a);
        }
    } recorder;
    recorder.inner = &game;
    MainGameCalls::set(&recorder);
    std::vector<std::string> names;
    services.sdkPath = [] { return true; };
    services.setPlayerName = [&](const std::string& n) { names.push_back(n); };
    handler = std::make_unique<LoginActionHandler>(services, false);
    struct Case {
        std::vector<protocol::PropertyEntry> props;
        Value cellX, cellY, scene;
        std::string name;
    };
    const Case cases[] = {
        {{}, Value(0), Value(0), Value(""), ""},
        {{{249, int64_t{7}},
          {250, int64_t{9}},
          {256, std::string("m3")},
          {330, std::string("Ann")}},
         Value(7),
         Value(9),
         Value("m3"),
         "Ann"},
    };
    SceneManager::switchTo("LoginScene");
    for (const auto& c : cases) {
        recorder.args.clear();
        names.clear();
        auto w = roleLoginMessage("hero-1", c.props);
        iBinaryReader r(A::G2C_Charactor_Login, w.body());
        handler->onCharacterLogin(r);
        advance(0.6);
        ASSERT_EQ(recorder.args["createHero"].size(), 4u);
        const auto& hero = recorder.args["createHero"];
        for (auto [got, want] : {std::pair{hero[2], c.cellX},
                                 {hero[3], c.cellY},
                                 {recorder.args["loadMap"].at(0), c.scene}}) {
            EXPECT_EQ(got, want);
            EXPECT_EQ(got.isString(), want.isString()) << got.toString();
        }
        EXPECT_EQ(names, std::vector<std::string>{c.name});
    }
    MainGameCalls::set(&game);
}

TEST_F(LoginActionHandlerTest, TheBoundHandlerDropsRoleMessagesOutsideTheLoginScene) {
    // One role the login knows before the messages come.
    const BinaryWriter known = roleList({{"old", 5}}, 1);
    struct Case {
        const char* scene;
        bool reconnect;
        bool rolesHandled, loginHandled;
    };
    const Case cases[] = {
        {"LoginScene", false, true, true},
        {"GameScene", false, false, false},
        {"GameScene", true, false, true},  // the role login of a reconnect during play
    };
    for (const auto& c : cases) {
        iBinaryReader r(A::G2C_Charactor_Get, known.body());
        handler->onCharacterGet(r);
        log.clear();
        SceneManager::switchTo(c.scene);
        lm->connectMode = c.reconnect ? ConnectMode::Reconnect : ConnectMode::Normal;
        LoginActionHandler bound(services);  // bound like production's
        post(roleList({{"new", 7}}, 1));
        BinaryWriter del(A::G2C_Character_Delete);
        del.WriteString("id-new");
        post(del);
        post(roleLoginMessage("hero-1"));
        std::vector<Value> names;
        for (const auto& role : lm->getLoginHeroList().getLoginHeroList())
            if (role) names.push_back(role->getName());
        EXPECT_EQ(names, c.rolesHandled ? std::vector<Value>{} : std::vector<Value>{Value("old")})
            << c.scene;
        EXPECT_EQ(saw("event EVENT_SELECT_ROLE_UI"), c.rolesHandled) << c.scene;
        EXPECT_EQ(saw("event EventDeleteRole id-new"), c.rolesHandled) << c.scene;
        EXPECT_EQ(bound.onCharacterLoginSchId != yr::kNoTimer, c.loginHandled)
            << c.scene << c.reconnect;
    }
    lm->connectMode = ConnectMode::Normal;
}

TEST(StatisticsUrl, KeysAndValuesArePercentEncoded) {
    StatisticsMgr::Services s;
    s.servicesUrl = [] { return std::string("http://stats/s.php"); };
    StatisticsMgr m(s);
    auto url = m.buildRequestUrl("step", {{"step", "10130"}, {"userId", "YQ+b/w=="}, {"a b", "x&y"}});
    ASSERT_TRUE(url);
    EXPECT_EQ(*url, "http://stats/s.php?action=step&step=10130&userId=YQ%2Bb%2Fw%3D%3D&a%20b=x%26y");
    StatisticsMgr none{StatisticsMgr::Services{}};
    EXPECT_FALSE(none.buildRequestUrl("step", {}));
}

TEST(StatisticsMail, BodyWithoutServerOrHeroIsContentVersionAndDeviceLine) {
    StatisticsMgr::Services s;
    s.serverName = [] { return std::string(); };
    s.heroName = [] { return std::string(); };
    std::string posted;
    s.postEvent = [&](const std::string& name, const std::string& text) { posted = name + " " + text; };
    StatisticsMgr m(s);
    std::string body = m.buildEmailContent("hello");
    EXPECT_EQ(body.rfind("hello项目版本:", 0), 0u);
    EXPECT_NE(body.find("-\n手机品牌:"), std::string::npos);
    EXPECT_EQ(body.find("服务器:"), std::string::npos);
    m.sendEmail("a@b", "T", "hello");
    EXPECT_EQ(posted, "sendEmail Email_Url=a@b|Title=T|Content=" + body);
}

}  // namespace
