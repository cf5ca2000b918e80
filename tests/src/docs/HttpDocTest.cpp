// docs/http.md against the client: each reply layout's accepted example is accepted by the
// client's own handling and each refused example refused with the effect the doc states; the
// update check examples and the statistics parameters are the client's.
#include <nlohmann/json.hpp>
#include <set>

#include "platform/native/YRGameHelper.h"
#include "platform/native/YRLoginManager.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/NotifyManager.h"
#include "src/object/manager/StatisticsMgr.h"
#include "src/object/res/ResManager.h"
#include "tests/src/docs/DocTables.h"
#include "tests/src/login/LoginFixture.h"

// Must stay outside the unnamed namespace, so that it refers to the function defined elsewhere and
// not to a new one local to this file.
LoginManager::Services defaultLoginServices();  // the login world's wiring

namespace {

using yr::Value;

// The login manager with the system's own check of the resource version block.
class HttpDoc : public LoginFixture {
  protected:
    // Replaces just the version block check in the fixture's services, so that examples carrying
    // such a block are judged by the real check.
    void adjustServices(LoginManager::Services& s) override {
        s.paserVersionData = defaultLoginServices().paserVersionData;
    }
    // The list goes in first, then the choice by address, port and id. An ASSERT that fails here
    // leaves only this helper; the calling check goes on.
    void selectServer() {
        ASSERT_TRUE(servers->parseData(kGoodList));
        servers->setSelectServer(Value("127.0.0.1"), Value(7001), Value("1"));
    }
    // One example through the handler of its layout; the effect the doc states must follow.
    void check(const doc::Example& e) {
        SCOPED_TRACE(e.layout + (e.accepted ? " accepted: " : " refused: ") + e.effectLine);
        // One fixture serves all the examples of a test, so entries from the previous example must
        // go, or an old connection or box could satisfy this one.
        log.clear();
        boxes.clear();
        const auto& layout = e.layout;
        if (layout == "ServerList") {
            // Handlers are called directly with status 200, so an example is refused for its body
            // and not for its status.
            lm->handleServerList(200, e.body);
            static const std::map<std::string, int> states = {
                {"Success", ServerListCode::Success},
                {"NetworkError", ServerListCode::NetworkError},
                {"FormatError", ServerListCode::FormatError}};
            ASSERT_EQ(e.effectKind, "state");
            // Checked before at(), which would throw on a state name that the map does not hold.
            ASSERT_TRUE(states.count(e.effectArg)) << e.effectArg;
            EXPECT_EQ(lm->getServerListErrCode(), states.at(e.effectArg));
            EXPECT_EQ(e.accepted, lm->getServerListErrCode() == ServerListCode::Success);
        } else if (layout == "BridgeAuth") {
            selectServer();
            lm->handleBridgeAuth(200, e.body);
            // Moves the fixture's time on before the log is searched for the connection.
            advance(0.2);
            bool connected = saw("tcp 127.0.0.1:7001");
            // Accepted must mean connected and refused must mean not connected, whatever effect
            // the doc names; the branches below then check that effect.
            EXPECT_EQ(connected, e.accepted);
            if (e.effectKind == "connect")
                EXPECT_TRUE(connected);
            else if (e.effectKind == "box")
                EXPECT_TRUE(saw("box " + e.effectArg));
            else if (e.effectKind == "tip")
                EXPECT_TRUE(sawPrefix("tip " + e.effectArg));
            else
                ADD_FAILURE() << "unknown effect " << e.effectKind;
        } else if (layout == "SdkLogin") {
            auto got = YRLoginManager::parseSdkLoginReply(200, e.body);
            EXPECT_EQ(got.has_value(), e.accepted);
            if (e.effectKind == "query")
                EXPECT_EQ(got ? got->authData : "(refused)", e.effectArg);
            else
                EXPECT_EQ(e.effectKind, "nothing");
        } else if (layout == "NoticeList" || layout == "NoticeContent") {
            checkNotice(e);
        } else if (layout == "UpdateList" || layout == "ExtendVersion") {
            checkUpdateList(e);
        } else {
            ADD_FAILURE() << "no handler known for layout " << layout;
        }
    }
    // The resource manager with a server at 0.1.6.0 and a package version of 0.1.6.0.
    void checkUpdateList(const doc::Example& e) {
        // Declared before the services that capture them by reference, so they outlive the
        // manager, which is created last and destroyed first.
        std::vector<std::string> gets, tips, fired;
        ResManager::Services s;
        s.selectedServer = [] {
            return std::optional<ResManager::SelectedServer>({"12", Value("0.1.7.0"), Value(1)});
        };
        s.resourceCheckUrl = [] {
            return std::string("http://127.0.0.1:8450/resourceCheck/{resourceVer}/{format}");
        };
        s.httpGet = [&](const std::string& url, const std::string&) { gets.push_back(url); };
        s.network = [] { return YRGameHelper::kWifi; };
        s.tip = [&](const std::string& t) { tips.push_back(t); };
        s.fire = [&](const std::string& ev, const yr::ValueList&) { fired.push_back(ev); };
        ResManager res(s);
        // The version block has to be loaded before the reply is handled. A failure here ends the
        // check before an effect is judged.
        ASSERT_TRUE(res.paserVersionData(nlohmann::json::parse(
            R"({"baseUrl": "http://h/base.vdx", "version": "0.1.6.0", "extendUrl": "http://h/extend.vdx",
                "pvr": {"baseMD5": "", "extendMD5": ""}})")));
        // Both layouts go through the same handler; the tag alone tells it which request the reply
        // belongs to.
        res.handleResUpdateList(200, e.body,
                                e.layout == "UpdateList" ? "ResUpdateTag" : "ExtendVersion");
        if (e.effectKind == "download") {
            EXPECT_EQ(fired, std::vector<std::string>{GameEvent::EventDownload});
            ASSERT_EQ(res.getPatchUrlList().size(), 1u);
            EXPECT_EQ(res.getPatchUrlList()[0].url, e.effectArg);
        } else if (e.effectKind == "request") {
            // The effect names a part of the follow-up request's address, and exactly one such
            // request may go out.
            ASSERT_EQ(gets.size(), 1u);
            EXPECT_NE(gets[0].find(e.effectArg), std::string::npos) << gets[0];
        } else if (e.effectKind == "tip") {
            ASSERT_EQ(tips.size(), 1u);
            EXPECT_EQ(tips[0].rfind(e.effectArg, 0), 0u) << tips[0];
        } else {
            ADD_FAILURE() << "unknown effect " << e.effectKind;
        }
        // Accepted means that the reply led on to an event or a further request. A tip by itself
        // counts as refused.
        EXPECT_EQ(e.accepted, !fired.empty() || !gets.empty());
    }
    void checkNotice(const doc::Example& e) {
        std::vector<std::string> posts, boxTitles;
        NotifyManager::Services s;
        s.post = [&](const std::string& url, const std::string&) { posts.push_back(url); };
        s.noticeListUrl = [] {
            return std::string("http://n/list?serverId={serverId}&qdCode={qdCode}");
        };
        s.noticeUrl = [] { return std::string("http://n/content?id={id}"); };
        s.qdCode = [] { return std::string("1"); };
        // A fixed clock in seconds. In milliseconds it is 1800000000000, which lies between the
        // beginTime 1767225600000 and the endTime 4102444800000 of the notice used below, so the
        // result does not depend on the day of the run.
        s.nowSeconds = [] { return int64_t{1800000000}; };
        s.maintainBox = [&](const std::string& title, const std::string&) {
            boxTitles.push_back(title);
        };
        NotifyManager notices(s);
        // Set before the replies are handled, since the NoticeContent examples are judged by
        // whether a maintenance box appears.
        notices.setNeedShowMaintainView(true);
        notices.requireServerNotifyUrlList("1");
        // Drops what the list request posted, so that a post seen later comes from the reply under
        // test.
        posts.clear();
        if (e.layout == "NoticeList") {
            notices.handleNotifyUrlList(200, e.body);
            if (e.effectKind == "request")
                EXPECT_EQ(posts, std::vector<std::string>{"http://n/content?id=" + e.effectArg});
            else
                EXPECT_EQ(e.effectKind, "nothing");
            EXPECT_EQ(e.accepted, !posts.empty());
            return;
        }
        // A maintenance notice in force whose content this reply brings.
        notices.handleNotifyUrlList(
            200,
            R"([{"id":7,"beginTime":1767225600000,"endTime":4102444800000,"noticeType":"3"}])");
        // The list reply before it is needed first: it makes notice 7 known, and this reply
        // supplies the content for it.
        notices.handleNotifyContents(200, e.body);
        if (e.effectKind == "box")
            EXPECT_EQ(boxTitles, std::vector<std::string>{e.effectArg});
        else
            EXPECT_EQ(e.effectKind, "nothing");
        EXPECT_EQ(e.accepted, !boxTitles.empty());
    }
    bool sawPrefix(const std::string& p) const {
        // rfind with position 0 can match only at the start, so this is a prefix test that does
        // not search the rest of the entry.
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.rfind(p, 0) == 0; });
    }
};

TEST_F(HttpDoc, EveryReplyLayoutsExamplesAreAcceptedAndRefusedAsStated) {
    auto all = doc::examples(doc::read("http.md"));
    // New entries start at 0 and 0, so a layout that the doc lacks altogether fails both counts
    // below.
    std::map<std::string, std::pair<int, int>> seen;  // layout -> accepted, refused
    for (const auto& e : all) {
        (e.accepted ? seen[e.layout].first : seen[e.layout].second)++;
        check(e);
    }
    // Without these minimums a doc whose examples were removed or no longer recognised would pass,
    // because the loop above would have nothing to check.
    for (const char* layout : {"ServerList", "BridgeAuth", "SdkLogin", "NoticeList",
                               "NoticeContent", "UpdateList", "ExtendVersion"}) {
        EXPECT_GE(seen[layout].first, 1) << layout << " has no accepted example";
        EXPECT_GE(seen[layout].second, 1) << layout << " has no refused example";
    }
}

TEST_F(HttpDoc, UpdateCheckExamplesAreTheClients) {
    auto sec = doc::section(doc::read("http.md"), 2, "Client update check");
    ASSERT_TRUE(sec);
    auto t =
        doc::table(sec->body, {"clientVer", "clientMiniVer", "sdkVersion", "client", "result"});
    ASSERT_TRUE(t && !t->rows.empty());
    for (const auto& row : t->rows) {
        std::string result = t->at(row, "result");
        SCOPED_TRACE(result);
        // Builds a one-server list from the row. The two client versions go between quotes, but
        // sdkVersion is inserted as it stands, so that cell must be valid JSON by itself. The id,
        // address and port match the selection below.
        std::string list =
            R"({"serversList":[{"id":"1","ip":"127.0.0.1","port":7001,"clientVer":")" +
            t->at(row, "clientVer") + R"(","clientMiniVer":")" + t->at(row, "clientMiniVer") +
            R"("}],"sdkVersion":)" + t->at(row, "sdkVersion") + "}";
        ASSERT_TRUE(servers->parseData(list));
        servers->setSelectServer(Value("127.0.0.1"), Value(7001), Value("1"));
        // Set before checkUpdateVersion, so that the check compares the row's client version with
        // the list just loaded.
        clientVersion = t->at(row, "client");
        auto c = lm->checkUpdateVersion();
        ASSERT_TRUE(c);
        if (result == "none") {
            EXPECT_FALSE(c->due);
            continue;
        }
        const std::string to = " to ";
        EXPECT_TRUE(c->due);
        EXPECT_EQ(c->forced, result.rfind("forced", 0) == 0);
        EXPECT_EQ(c->version, result.substr(result.find(to) + to.size()));
    }
}

// The statistics parameters, in order, as the client's own statistics manager sends them.
TEST(HttpDocStatistics, ParametersAreTheClients) {
    auto sec = doc::section(doc::read("http.md"), 2, "Statistics");
    ASSERT_TRUE(sec);
    auto t = doc::table(sec->body, {"action", "when", "parameters"});
    ASSERT_TRUE(t);
    std::vector<std::string> urls;
    StatisticsMgr::Services s;
    // Records the address in place of sending it. The fixed values for the user and version leave
    // the parameters as the manager builds them.
    s.post = [&](const std::string& url, const std::string&) { urls.push_back(url); };
    s.servicesUrl = [] { return std::string("http://s/stat"); };
    s.userId = [] { return std::string("u1"); };
    s.targetVersion = [] { return std::string("1.0.0.2"); };
    StatisticsMgr stats(s);
    // Ties each action name in the doc to the call that sends it. The argument values do not
    // matter here, as only the parameter names and the action are compared.
    const std::map<std::string, std::function<void()>> send = {
        {"step", [&] { stats.requestStepStatistics(10130); }},
        {"versionUpdate", [&] { stats.requestAppVersionTypeStatistics(1); }},
        {"upload", [&] { stats.requestErrorLogUpload(Value("log"), Value("name")); }},
    };
    std::set<std::string> checked;
    for (const auto& row : t->rows) {
        std::string action = t->at(row, "action");
        auto fn = send.find(action);
        if (fn == send.end()) continue;  // the install statistic needs the device store
        // Cleared for each row, so that the size check proves this call sent exactly one request.
        urls.clear();
        fn->second();
        ASSERT_EQ(urls.size(), 1u) << action;
        // Takes the part after the question mark; splitting it at & and cutting each piece at =
        // leaves the names in the order sent.
        std::string query = urls[0].substr(urls[0].find('?') + 1);
        std::vector<std::string> keys;
        for (const auto& pair : doc::cellsOf(query, '&'))
            keys.push_back(pair.substr(0, pair.find('=')));
        // The action itself is expected first, and the doc's cell lists just the parameters that
        // follow it, each in backticks.
        std::vector<std::string> expected = {"action"};
        for (const auto& k : doc::backticked(t->at(row, "parameters"))) expected.push_back(k);
        EXPECT_EQ(keys, expected) << action;
        EXPECT_EQ(query.rfind("action=" + action + "&", 0), 0u) << action;
        checked.insert(action);
    }
    // Rows without a sender are skipped above, so this makes sure that each of the senders was
    // matched by a row. As a set, it does not count a repeated row twice.
    EXPECT_EQ(checked.size(), send.size());
}

}  // namespace
