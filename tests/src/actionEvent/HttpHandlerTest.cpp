/*
 * Checks how HttpHandler passes HTTP replies to the handlers registered for their tags. Most tests
 * catch the callback it installs and call it directly with a status, tag and body, so no network
 * is involved. The wiring test at the end sends real requests to a local server and waits for the
 * effects in the objects that own the routes. Routes are static and shared by all handlers, so
 * they are cleared around each direct test that sets them.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "platform/engine/Log.h"
#include "src/HttpToolsSend.h"
#include "src/actionEvent/HttpHandler.h"
#include "src/object/manager/NotifyManager.h"
#include "tests/platform/native/LoopbackServer.h"
#include "tests/src/login/LoginFixture.h"

namespace {

using Callback = std::function<void(int, const std::string&, const std::string&)>;

struct Fixture {
    Fixture() { HttpHandler::clearRoutes(); }
    ~Fixture() { HttpHandler::clearRoutes(); }
    // This and the counter must be declared before handler: its constructor already calls the
    // installer that writes to them, and its destructor calls it again while they still have to
    // exist.
    Callback installed;
    int installs = 0;
    HttpHandler handler{[this](Callback cb) {
        installed = std::move(cb);
        ++installs;
    }};
    std::vector<std::string> got;  // "route:status:tag:body"
    // Each closure holds its own copy of the route name, since the vector passed in may be gone
    // when a reply arrives. Recording that name next to the received tag makes a wrongly delivered
    // reply visible.
    void routeAll(const std::vector<std::string>& tags) {
        for (const auto& t : tags)
            HttpHandler::setRoute(
                t, [this, t](int status, const std::string& tag, const std::string& body) {
                    got.push_back(t + ":" + std::to_string(status) + ":" + tag + ":" + body);
                });
    }
};

const std::vector<std::string> kRoutedTags = {"ServerList",      "BridgeAuth",    "ResUpdateTag",
                                              "ResUpdateSilent", "ExtendVersion", "notify",
                                              "notifyContent",   "ExchangeCode",  "getOrder"};

TEST(HttpHandler, RegistersItsCallbackOnceAndRemovesItOnDestruction) {
    Callback cb;
    int calls = 0;
    {
        HttpHandler h([&](Callback c) {
            cb = std::move(c);
            ++calls;
        });
        ASSERT_TRUE(cb);
        EXPECT_EQ(calls, 1);
    }
    // The installer runs a second time on destruction, now with an empty callback, so whoever held
    // the first one cannot call into a destroyed handler.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(cb);
}

TEST(HttpHandler, EachTagReachesOnlyItsHandlerWithStatusAndBodyUnchanged) {
    Fixture f;
    f.routeAll(kRoutedTags);
    for (const auto& t : kRoutedTags) {
        f.got.clear();
        // A failed request is delivered like any other, so judging the status is left to the
        // route's handler.
        f.installed(404, t, "");
        ASSERT_EQ(f.got.size(), 1u) << t;
        EXPECT_EQ(f.got[0], t + ":404:" + t + ":");
    }
    f.got.clear();
    f.installed(200, "ServerList", "{\"a\":1}");
    EXPECT_EQ(f.got, std::vector<std::string>{"ServerList:200:ServerList:{\"a\":1}"});
}

TEST(HttpHandler, LogsEveryReplyInOneLine) {
    Fixture f;
    yr::LogCapture log;
    f.installed(200, "ServerList", "secret body");
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0], "[http]  state=  200  tag=  ServerList");
    // Only status and tag may be logged, because reply bodies can hold private data.
    EXPECT_FALSE(log.contains("secret body"));
}

TEST(HttpHandler, TagsWithoutAReaderChangeNothingBeyondTheLogLine) {
    Fixture f;
    f.routeAll(kRoutedTags);
    // Tags are matched exactly, including case: "Notify" and "serverlist" do not reach the routes
    // "notify" and "ServerList".
    for (const char* t : {"Notify", "serverlist", "ErrorLogUpload", "setIosPay", "noTag",
                          "InstallStatistics", ""}) {
        yr::LogCapture log;
        f.installed(200, t, "x");
        EXPECT_TRUE(f.got.empty()) << t;
        EXPECT_EQ(log.lines().size(), 1u) << t;
    }
}

TEST(HttpHandler, KnownTagWithoutItsOwnerIsLoggedAndDropped) {
    Fixture f;
    yr::LogCapture log;
    EXPECT_FALSE(HttpHandler::hasRoute("ExchangeCode"));
    f.installed(200, "ExchangeCode", "{}");
    EXPECT_TRUE(log.contains("no handler for tag ExchangeCode"));
    f.routeAll({"ExchangeCode"});
    EXPECT_TRUE(HttpHandler::hasRoute("ExchangeCode"));
    // Setting a null handler takes the route away, and a later reply is dropped instead of calling
    // it.
    HttpHandler::setRoute("ExchangeCode", nullptr);  // the main game's manager went away
    f.installed(200, "ExchangeCode", "{}");
    EXPECT_TRUE(f.got.empty());
}

// The production wiring: the dispatcher registers its callback with the HTTP tool, the owners
// register their own routes, and real replies of a local server reach the owners' handlers.
class HttpHandlerWiring : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        srv.Get("/servers", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kGoodList, "application/json");
        });
        srv.Post("/bridge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("", "application/json");
        });
        srv.Post("/notices", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"([{"id":4,"beginTime":0,"endTime":4102444800000,"noticeType":"2"}])",
                            "application/json");
        });
        // Binding to any free port avoids clashes with other running tests. The port is known
        // before the listening thread starts, and setup waits until the server is up so that the
        // first request finds it.
        port = srv.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { srv.listen_after_bind(); });
        while (!srv.is_running()) std::this_thread::yield();
        notices = std::make_unique<NotifyManager>();
        handler = std::make_unique<HttpHandler>();
    }
    // The order matters. The handler and the notice manager go first, then the client's
    // connections, so that the server can stop and its thread be joined. Draining the queue last
    // keeps work left over from this test out of the next one.
    void TearDown() override {
        handler.reset();
        notices.reset();
        HttpTools::destroyInstance();  // closes its kept-alive connections first
        srv.stop();
        thread.join();
        yr::MainThreadQueue::instance().drain();
        LoginFixture::TearDown();
    }
    std::string url(const char* path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server srv;
    std::thread thread;
    int port = 0;
    std::unique_ptr<NotifyManager> notices;
    std::unique_ptr<HttpHandler> handler;
};

TEST_F(HttpHandlerWiring, RepliesReachTheHandlersTheirOwnersRegistered) {
    // Each condition looks at what the owner did with the reply, such as a filled list or a
    // recorded event, and not at whether a route was called.
    const struct {
        const char* path;
        int method;
        std::string tag;
        std::function<bool()> handled;
    } cases[] = {
        {"/servers", kTypeGet, eHttpReqTag::ServerListTag,
         [&] {
             return servers->getServerList().size() == 1 && saw("event EventGetServerListState 0");
         }},
        {"/bridge", kTypePost, eHttpReqTag::BridgeAuthTag,
         [&] { return saw("tip 服务器验证下发数据为空"); }},
        {"/notices", kTypePost, notices->listTag(), [&] { return notices->getTotalNumber() == 1; }},
    };
    for (const auto& c : cases) {
        HttpToolsSend(yr::Value(url(c.path)), c.method, c.tag);
        // Replies arrive asynchronously, so the test pumps until the effect shows. One that never
        // shows fails its own case, and the others still run.
        EXPECT_TRUE(testnet::pumpUntil(c.handled)) << c.tag;
    }
    EXPECT_EQ(notices->getSequenceNotifyList().at(0)->getId(), yr::Value(4));
}

}  // namespace
