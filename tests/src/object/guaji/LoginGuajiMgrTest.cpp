// The test robot on the manual clock with fixed draws: its three timers, the role steps, the
// switch, and what it records when the hero enters the game.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/guaji/LoginGuajiMgr.h"
#include "src/utils/RandomSource.h"
#include "tests/src/TestDir.h"

namespace {

using ojson = nlohmann::ordered_json;

// Runs a real robot against recording fakes. Each service call and each bound screen event adds a
// line to `calls`, in order, and the tests compare that list. Time moves only through `advance`,
// and random draws come from `draws`, so each due second is known beforehand.
class LoginGuajiMgrTest : public ::testing::Test {
  public:
    void SetUp() override {
        yr::Director::getInstance().setClock(&clock);
        GlobalEventSystem = std::make_unique<EventSystem>();
        // Every range draws its own fixed value.
        RandomSource::set([this](int lo, int hi) {
            // A range without an entry yields its lower bound. That is why tests that set only the
            // delay see "create 1 1".
            auto it = draws.find({lo, hi});
            return it == draws.end() ? lo : it->second;
        });
        // The handler for the creation screen calls the robot again from inside the event it has
        // just fired, so the robot must cope with a nested step while its own step is still
        // running.
        for (const char* e : {GameEvent::EVENT_SELECTALLSERVER_UI, GameEvent::EVENT_CREATE_ROLE_UI})
            GlobalEventSystem->Bind(std::string(e), [this, e](const yr::ValueList&) {
                calls.push_back(std::string("event ") + e);
                // The creation screen's onEnter, as the real screen has it.
                if (std::string(e) == GameEvent::EVENT_CREATE_ROLE_UI && robot)
                    robot->doStep("CreateNewRoleView");
            });
        for (const char* id : {"1", "2"})
            list.push_back(std::make_shared<ServerObject>(std::make_shared<PropertyTable>(
                PropertyTable{{"id", yr::Value(id)}, {"name", yr::Value(std::string("S") + id)}})));
    }
    void TearDown() override {
        // The robot goes first, while the event system and the Director it worked with still
        // exist. The draw function and the clock belong to this fixture, so both are taken out of
        // the global objects before it is destroyed.
        robot.reset();
        RandomSource::set(nullptr);
        GlobalEventSystem.reset();
        yr::Director::getInstance().reset();
        yr::Director::getInstance().setClock(nullptr);
    }
    // The lambdas read the fixture's fields when they are called, not when the robot is built. A
    // test can therefore change `roles`, `markers` or `creationScreen` on a running robot.
    LoginGuajiMgr::Services services() {
        LoginGuajiMgr::Services s;
        s.serverList = [this] { return list; };
        s.handleServerLogin = [this](const LoginGuajiMgr::ServerPtr& server) {
            calls.push_back("server login " + server->idText());
        };
        s.selectedServer = [this] { return list[0]; };
        s.roleId = [this](int slot) {
            // A slot without a role gives an empty value. The count check comes first because
            // operator[] on the map would add an empty role for each slot asked about.
            return roles.count(slot) ? yr::Value(roles[slot]) : yr::Value();
        };
        s.requestCharactorLogin = [this](const yr::Value& id, int w, int h) {
            calls.push_back("role login " + id.toString() + " " + std::to_string(w) + "x" +
                            std::to_string(h));
        };
        s.requestCharactoCreate = [this](int p, int g, const yr::Value& name) {
            calls.push_back("create " + std::to_string(p) + " " + std::to_string(g) + " " +
                            name.toString());
        };
        // Without a creation screen there is no name to draw. Otherwise names are numbered, so
        // "Name1" in a request also shows that it used the first draw.
        s.drawHeroName = [this]() -> std::optional<std::string> {
            if (!creationScreen) return std::nullopt;
            return "Name" + std::to_string(++names);
        };
        s.visibleSize = [] { return std::pair<int, int>(960, 640); };
        // Holds a token besides the three account members, so the recording test can prove that it
        // reaches neither the file nor the log.
        s.sdkInfo = [] {
            return std::string(
                R"({"sdkUserName":"dev-7","deviceId":"dv","ipAddr":"127.0.0.1","token":"sdk-secret-token"})");
        };
        s.heroName = [] { return std::string("Hero"); };
        s.folder = [this] { return dir.path.string(); };
        s.testMarkers = [this] { return markers; };
        return s;
    }
    // The settings file must be complete before init reads it; the temporary stream closes at the
    // end of its statement. On a repeated start the new robot is built before the assignment
    // destroys the old one, and init follows once only the new one is left.
    void start(const std::string& settings) {
        std::ofstream(dir.file("myAuto.txt")) << settings;
        robot = std::make_unique<LoginGuajiMgr>(services());
        robot->init();
    }
    // Time passes in steps of 0.01 s, the resolution that dueAt relies on.
    void advance(double s) { yr::Director::getInstance().advance(s, 0.01); }
    size_t count(const std::string& prefix) const {
        size_t n = 0;
        // rfind with position 0 can match only at the start of the text, so this counts the calls
        // that begin with the prefix.
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
    // Nothing of `what` until just before `seconds` from now, one at it.
    void dueAt(double seconds, const std::string& what) {
        // For 3.0 s it advances 2.99 s and expects no new call, then 0.01 s more and expects
        // exactly one. Counting from `before` lets a test use it after earlier calls of the same
        // kind.
        size_t before = count(what);
        advance(seconds - 0.01);
        EXPECT_EQ(count(what), before) << what << " before " << seconds << " s";
        advance(0.01);
        EXPECT_EQ(count(what), before + 1) << what << " at " << seconds << " s";
    }
    void fire(const char* e) { GlobalEventSystem->Fire(std::string(e)); }
    std::optional<std::string> file(const char* name) {
        std::ifstream in(dir.file(name));
        if (!in) return std::nullopt;
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    yr::ManualClock clock;
    TestDir dir;
    // Keyed by the lower and upper bound of the range asked for, so delays and role choices with
    // different ranges can be fixed independently.
    std::map<std::pair<int, int>, int> draws;
    std::vector<LoginGuajiMgr::ServerPtr> list;
    std::map<int, std::string> roles;
    std::vector<std::string> calls;
    bool creationScreen = true, markers = true;
    int names = 0;
    std::unique_ptr<LoginGuajiMgr> robot;
};

// The sign-in step waits a draw from 1 to 5 seconds, here 3, and then fires the full server list
// event.
TEST_F(LoginGuajiMgrTest, TheStepTimerFiresTheFullListAtTheDrawnSecond) {
    draws[{1, 5}] = 3;
    start(R"({"on": true})");
    robot->doStep("SignServerView");
    dueAt(3.0, "event EVENT_SELECTALLSERVER_UI");
    EXPECT_EQ(robot->step, "SignServerView");
    // The timer id is cleared once the timer has fired, so a stale id is not taken for a pending
    // one.
    EXPECT_EQ(robot->timeoutSchId, yr::kNoTimer);
    // A second entry inside the delay restarts it: only the last acts.
    robot->doStep("SignServerView");
    // Two seconds is short of the drawn three, so the second entry meets a pending timer and
    // restarts it. The total is 2 events, one from the first part and one from here; without the
    // restart it would be 3.
    advance(2);
    robot->doStep("SignServerView");
    advance(10);
    EXPECT_EQ(count("event EVENT_SELECTALLSERVER_UI"), 2u);
}

// Unlike the step timer, this one repeats: with a draw of 6 it logs in at 6 s and again at 12 s
// until something stops it. The rows differ in the recorded server and in what ends the ticking.
TEST_F(LoginGuajiMgrTest, TheServerLoginTimerTicksUntilARoleScreenOrTheGameStopsIt) {
    draws[{5, 10}] = 6;
    struct Case {
        const char* settings;
        std::string expectedLogin;  // "" : none
        std::function<void(LoginGuajiMgrTest&)> stop;
    };
    // Without a recorded server the first of the list is used. The number 2 and the text "2" both
    // find server 2. A recorded server that the list lacks, 9, gives no login at all instead of
    // falling back to the first.
    const Case cases[] = {
        {R"({"on": true})", "server login 1",
         [](LoginGuajiMgrTest& t) { t.robot->doStep("SelectRoleView"); }},
        {R"({"on": true, "all": [{"server": 2}]})", "server login 2",
         [](LoginGuajiMgrTest& t) { t.robot->doStep("CreateNewRoleView"); }},
        {R"({"on": true, "all": [{"server": "2"}]})", "server login 2",
         [](LoginGuajiMgrTest& t) { t.fire(GameEvent::EventHeroEnterGame); }},
        {R"({"on": true, "all": [{"server": 9}]})", "",
         [](LoginGuajiMgrTest& t) { t.robot->doStep("SelectRoleView"); }},
    };
    for (const auto& c : cases) {
        calls.clear();
        start(c.settings);
        robot->doStep("AllServerView");
        advance(5.99);
        EXPECT_EQ(count("server login"), 0u) << c.settings;
        advance(0.01);
        advance(6);
        std::vector<std::string> expected;
        if (!c.expectedLogin.empty()) expected = {c.expectedLogin, c.expectedLogin};
        // Compares the whole list, so two ticks must give exactly two logins and no other call.
        EXPECT_EQ(calls, expected) << c.settings;
        c.stop(*this);
        // Each way of stopping must clear the timer id as well; the 30 seconds that follow would
        // hold five more ticks.
        EXPECT_EQ(robot->AllServerViewSchId, yr::kNoTimer) << c.settings;
        calls.clear();
        advance(30);
        EXPECT_EQ(count("server login"), 0u) << c.settings;
    }
}

// The selection step takes the lowest slot that holds a role, so with slots 2 and 3 filled it logs
// in role 102. With no role it opens the creation screen, whose own step re-enters the robot, and
// still only one create request may go out.
TEST_F(LoginGuajiMgrTest, TheSelectionLogsInTheFirstRoleOnlyOrCreatesOneRole) {
    draws[{1, 5}] = 2;
    draws[{1, 3}] = 3;
    draws[{1, 2}] = 2;
    struct Case {
        std::map<int, std::string> roles;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{{1, "101"}, {2, "102"}, {3, "103"}}, {"role login 101 960x640"}},
        {{{2, "102"}, {3, "103"}}, {"role login 102 960x640"}},
        // No role: the selection opens the creation screen and sends the one request; the
        // screen's own step sends nothing more.
        {{}, {"event EVENT_CREATE_ROLE_UI", "create 3 2 Name1"}},
    };
    for (const auto& c : cases) {
        calls.clear();
        // Names are counted across the rows, so the counter restarts to keep "Name1" the expected
        // first draw.
        names = 0;
        roles = c.roles;
        start(R"({"on": true})");
        robot->doStep("SelectRoleView");
        // Only the first expected call is timed. The 20 seconds after it are longer than the drawn
        // delays and would bring out any second request.
        dueAt(2.0, c.expected.front());
        advance(20);
        EXPECT_EQ(calls, c.expected);
    }
}

// Here the creation step comes from outside and not from the robot's own event, so it must set its
// own delay and send the request itself.
TEST_F(LoginGuajiMgrTest, TheCreationScreenOpenedByTheRoleListGetsOneRequest) {
    draws[{1, 5}] = 4;
    start(R"({"on": true})");
    robot->doStep("CreateNewRoleView");
    dueAt(4.0, "create");
    advance(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"create 1 1 Name1"}));
    // Without the screen no request goes out.
    calls.clear();
    // With no screen the name draw gives nothing, and the step ends without a request.
    creationScreen = false;
    robot->doStep("CreateNewRoleView");
    advance(20);
    EXPECT_TRUE(calls.empty());
}

// A clash asks for a new name after a draw from 2 to 5 seconds, here 4. The second clash comes 1 s
// later and restarts the wait: the request is due 5 s after the first clash, and nothing may go
// out at 4 s, when the first wait would have ended.
TEST_F(LoginGuajiMgrTest, TwoNameClashesGiveOneRequestAfterTheSecond) {
    draws[{2, 5}] = 4;
    start(R"({"on": true})");
    fire(GameEvent::EventUpdateHeroName);
    advance(1);
    fire(GameEvent::EventUpdateHeroName);
    dueAt(4.0, "create");
    advance(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"create 1 1 Name1"}));
}

// The robot needs both the switch and the test markers; the last row is switched on but has no
// markers, and must stay as idle as the others.
TEST_F(LoginGuajiMgrTest, SwitchedOffNothingRunsNothingIsWrittenAndAClashSendsNothing) {
    struct Case {
        const char* settings;
        bool markers;
    };
    const Case cases[] = {
        {R"({"on": false, "index": 3})", true},
        {R"({"index": 3})", true},
        {R"({"on": true, "index": 3})", false},
    };
    for (const auto& c : cases) {
        calls.clear();
        markers = c.markers;
        start(c.settings);
        EXPECT_FALSE(robot->isNeedGuaji());
        // Counted after init, so the comparison below shows that neither the four steps nor a name
        // clash added a timer.
        size_t timers = yr::Director::getInstance().scheduler().count();
        for (const char* s :
             {"SignServerView", "AllServerView", "SelectRoleView", "CreateNewRoleView"})
            robot->doStep(s);
        fire(GameEvent::EventUpdateHeroName);
        EXPECT_EQ(yr::Director::getInstance().scheduler().count(), timers) << c.settings;
        fire(GameEvent::EventHeroEnterGame);
        advance(30);
        EXPECT_TRUE(calls.empty()) << c.settings;
        // The text must match byte for byte: entering the game while switched off does not even
        // reformat the file.
        EXPECT_EQ(file("myAuto.txt"), std::optional<std::string>(c.settings));
        EXPECT_FALSE(file("output.txt")) << c.settings;
    }
}

// Entering the game in slot 2 fills the second record, keeps its "server" member, and moves the
// index on to 3.
TEST_F(LoginGuajiMgrTest, EnteringTheGameRecordsTheRunWithoutTheSdkSecretsAndNeverLogsThem) {
    // Captures from before the start, so lines logged while the settings are read are searched for
    // secrets too.
    yr::LogCapture log;
    start(
        R"({"on": true, "index": 2, "rechargeId": "r9", "all": [{"server": 1}, {"server": "1"}]})");
    EXPECT_EQ(robot->getRechargeId(), ojson("r9"));
    fire(GameEvent::EventHeroEnterGame);
    // A missing file is parsed as JSON null, so the checks below fail with a message instead of
    // the test ending on an empty optional.
    auto settings = ojson::parse(file("myAuto.txt").value_or("null"));
    EXPECT_EQ(settings["index"], 3);
    EXPECT_EQ(
        settings["all"][1],
        ojson::parse(R"({"server":"1","sdkUserName":"dev-7","deviceId":"dv","ipAddr":"127.0.0.1",)"
                     R"("roleName":"Hero","serverName":"S1","serverId":"1"})"));
    EXPECT_EQ(ojson::parse(file("output.txt").value_or("null")),
              ojson::parse(R"({"index":1,"2":["Hero","S1"]})"));
    EXPECT_EQ(file("myAuto.txt")->find("sdk-secret-token"), std::string::npos);
    EXPECT_FALSE(log.contains("sdk-secret-token"));
    EXPECT_FALSE(log.contains("dev-7"));
    EXPECT_TRUE(log.contains("LoginGuajiMgr: output"));
    // A second entry (after a reconnect) writes the same slot again.
    fire(GameEvent::EventHeroEnterGame);
    // After the first entry the file already says 3. The index stays 3 and does not become 4,
    // because the robot keeps the slot it read at start and does not take it from the file again.
    EXPECT_EQ(ojson::parse(*file("myAuto.txt"))["index"], 3);
    // An invalid file is left alone, with a log line.
    std::ofstream(dir.file("myAuto.txt"), std::ios::trunc) << "[\"tester notes\"]";
    fire(GameEvent::EventHeroEnterGame);
    EXPECT_EQ(file("myAuto.txt"), std::optional<std::string>("[\"tester notes\"]"));
    EXPECT_TRUE(
        log.contains("LoginGuajiMgr: myAuto.txt: a JSON array, not an object; left as it is"));
}

}  // namespace
