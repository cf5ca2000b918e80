#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/HttpTools.h"
#include "src/LoginGameDef.h"
#include "src/actionEvent/HttpHandler.h"
#include "src/actionEvent/LoginActionHandler.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginUi.h"
#include "src/object/manager/ServerMgr.h"
#include "src/scene/SceneManager.h"

// A main game that answers each glue operation from a table and records every call. Texts set
// in words answer "word" by their id.
struct FakeGame : MainGameCalls {
    std::map<std::string, yr::ValueList> answers;
    std::map<int64_t, std::string> words;
    std::vector<std::string> calls;
    std::optional<yr::ValueList> call(const std::string& op, const yr::ValueList& args) override {
        std::string line = op;
        for (const auto& a : args) line += " " + a.toString();
        calls.push_back(line);
        if (op == MainGameOp::word && !words.empty() && !args.empty() && args[0].isNumber()) {
            auto w = words.find(args[0].asInt());
            if (w == words.end()) return std::nullopt;
            return yr::ValueList{yr::Value(w->second)};
        }
        auto it = answers.find(op);
        if (it == answers.end()) return std::nullopt;
        return it->second;
    }
    size_t countOf(const std::string& prefix) const {
        size_t n = 0;
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
};

// The login manager on the manual clock with recorded UI, HTTP, TCP and events.
class LoginFixture : public ::testing::Test {
protected:
    struct Box {
        std::string text;
        std::vector<LoginUi::Button> buttons;
        std::function<void(int)> press;
    };
    void SetUp() override {
        yr::Director::getInstance().setClock(&clock);
        GlobalEventSystem = std::make_unique<EventSystem>();
        GameEvent::reset();
        HttpHandler::clearRoutes();
        LoginUi ui;
        ui.msgBox = [this](const std::string& t, const std::vector<LoginUi::Button>& b, std::function<void(int)> p) {
            boxes.push_back({t, b, std::move(p)});
            record("box " + t);
        };
        ui.tip = [this](const std::string& t) { record("tip " + t); };
        ui.showLoadingHUD = [this](float s) { record("spinner " + std::to_string(int(s))); };
        ui.hideLoadingHUD = [this] { record("hideSpinner"); };
        ui.hideLoadingSence = [this] { record("hideCover"); };
        ui.isShowing = [this](const std::string& k) { return k == showingView; };
        ui.clearSystemTips = [this] { record("clearTips"); };
        LoginUi::set(ui);
        MainGameCalls::set(&game);
        for (const char* e : {GameEvent::EventGetServerListState, GameEvent::EVENT_LOGIN_UI,
                              GameEvent::EVENT_SELECTSIGNSERVER_UI, GameEvent::EventReconnect,
                              GameEvent::EVENT_SELECT_ROLE_UI, GameEvent::EVENT_CREATE_ROLE_UI,
                              GameEvent::EventErrorCode, GameEvent::EventHeroEnterGame,
                              GameEvent::EventSaveUserNameAndPwd, GameEvent::EventShowGetServerListHUD,
                              GameEvent::EventDeleteRole, GameEvent::EventUpdateHeroName})
            GlobalEventSystem->Bind(std::string(e), [this, e](const yr::ValueList& a) {
                std::string line = std::string("event ") + e;
                for (const auto& v : a) line += " " + v.toString();
                record(line);
            });
        SceneManager::resetCurrentName();
        makeManager();
    }
    void TearDown() override {
        lm.reset();
        servers.reset();
        MainGameCalls::set(nullptr);
        LoginUi::reset();
        HttpHandler::clearRoutes();
        GlobalEventSystem.reset();
        GameEvent::reset();
        SceneManager::resetCurrentName();
        yr::Director::getInstance().reset();
        yr::Director::getInstance().setClock(nullptr);
    }
    void makeManager() {
        servers = std::make_unique<ServerMgr>(ServerMgr::Services{
            [](const std::string&) { return std::string(); }, [](const std::string&, const std::string&) {}, [] {},
            [] { return false; }, [](int) {}, [](const std::string&) {}, [](bool) {},
            [](const yr::Value&, const yr::Value&, const yr::Value&) {}});
        LoginManager::Services s;
        s.http = [this](const std::string& url, int method, const std::string& tag) {
            record(std::string(method == kTypePost ? "POST " : "GET ") + tag + " " + url);
        };
        s.paserVersionData = [this](const std::string& body) { return body.find("\"pvr\"") != std::string::npos; };
        s.isResInitSuccess = [this] { return resReady; };
        s.basePackVersion = [this] { return baseVersion; };
        s.needReadAppResources = [] { return false; };
        s.releaseVdx = [] {};
        s.checkResVersion = [] { return false; };
        s.requestUpdateRes = [](const std::string&, const std::string&) {};
        s.loadScript = [this] { record("loadScript"); };
        s.requestInstallStatistics = [this] { record("install"); };
        s.requestStepStatistics = [this](int step) { record("step " + std::to_string(step)); };
        s.requestAppVersionTypeStatistics = [](int) {};
        s.setBagUpdate = [](bool) {};
        s.deleteLoginRes = [this] { record("deleteLoginRes"); };
        s.sdkPath = [this] { return sdk; };
        s.platform = [this] { return platform; };
        s.clientVersion = [this] { return clientVersion; };
        s.network = [this] { return network; };
        s.updateClient = [this](const std::string& url, const std::string& v, bool f) {
            record("updateClient " + url + " " + v + (f ? " forced" : ""));
        };
        s.exitApp = [this](int st) { record("exit " + std::to_string(st)); };
        s.nowSeconds = [this] { return now; };
        s.testServerAddress = [this] { return testServer; };
        adjustServices(s);
        ConnectionService::Native native{
            [] {},
            [this](const std::string& ip, int port, std::function<void(int)> fn) {
                record("tcp " + ip + ":" + std::to_string(port));
                tcpResults.push_back(std::move(fn));
            },
            [this] { ++tcpCloses; }, [this] { return lastPacketMs.value_or(clock.nowMillis()); }};
        lm = std::make_unique<LoginManager>(s, servers.get(), native, [this](const BinaryWriter&) {
            record("send");
            return true;
        });
    }
    // The services of a TCP message handler that works on this fixture's manager and records.
    LoginActionHandler::Services handlerServices() {
        LoginActionHandler::Services s;
        s.loginManager = [this] { return lm.get(); };
        s.inLoginScene = [] { return SceneManager::isInLoginScene(); };
        s.nowSeconds = [this] { return now; };
        s.setNeedExtend = [this](bool f) { needExtend = f; };
        s.requestStepStatistics = [this](int step) { record("step " + std::to_string(step)); };
        s.requestCanGetReward = [] {};
        s.submitUserData = [this](const std::string& a) { record("report " + a); };
        s.switchScene = [this](const std::string& n) { record("switch " + n); };
        s.sdkPath = [] { return false; };
        s.setPlayerName = [](const std::string&) {};
        s.loadTexture = [](const std::string&) {};
        return s;
    }
    // A fixture that needs one of the system's own services in place of a stand-in sets it here.
    virtual void adjustServices(LoginManager::Services&) {}
    void record(const std::string& s) { log.push_back(s); }
    bool saw(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }
    size_t count(const std::string& s) const { return std::count(log.begin(), log.end(), s); }
    void advance(double s) { yr::Director::getInstance().advance(s, 0.01); }

    yr::ManualClock clock;
    FakeGame game;
    std::unique_ptr<ServerMgr> servers;
    std::unique_ptr<LoginManager> lm;
    std::vector<std::string> log;
    std::vector<Box> boxes;
    std::vector<std::function<void(int)>> tcpResults;
    std::string showingView;
    bool resReady = true, sdk = false;
    std::string baseVersion = "0.1.6.0", platform = "win32", clientVersion = "0.2.0.6";
    int network = 1;
    int64_t now = 1000;
    bool needExtend = false;
    std::optional<std::string> testServer;  // the test marker's first line
    std::optional<int64_t> lastPacketMs;    // none: a packet has just come
    int tcpCloses = 0;                      // native disconnects
};

inline const char* kGoodList =
    R"({"serversList":[{"id":"1","name":"One","ip":"127.0.0.1","port":7001,"clientVer":"0.2.0.3",)"
    R"("clientMiniVer":"0.1.0.0"}],"resVer":{"baseUrl":"b","version":"1","extendUrl":"e",)"
    R"("pvr":{"baseMD5":"x","extendMD5":"y"}},"sdkVersion":7})";
