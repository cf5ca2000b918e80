#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "src/actionEvent/HttpHandler.h"

namespace {

using Callback = std::function<void(int, const std::string&, const std::string&)>;

struct Fixture {
    Fixture() { HttpHandler::clearRoutes(); }
    ~Fixture() { HttpHandler::clearRoutes(); }
    Callback installed;
    int installs = 0;
    HttpHandler handler{[this](Callback cb) {
        installed = std::move(cb);
        ++installs;
    }};
    std::vector<std::string> got;  // "route:status:tag:body"
    void routeAll(const std::vector<std::string>& tags) {
        for (const auto& t : tags)
            HttpHandler::setRoute(t, [this, t](int status, const std::string& tag, const std::string& body) {
                got.push_back(t + ":" + std::to_string(status) + ":" + tag + ":" + body);
            });
    }
};

const std::vector<std::string> kRoutedTags = {
    "ServerList", "BridgeAuth", "ResUpdateTag", "ResUpdateSilent", "ExtendVersion",
    "notify",     "notifyContent", "ExchangeCode", "getOrder"};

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
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(cb);
}

TEST(HttpHandler, EachTagReachesOnlyItsHandlerWithStatusAndBodyUnchanged) {
    Fixture f;
    f.routeAll(kRoutedTags);
    for (const auto& t : kRoutedTags) {
        f.got.clear();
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
    EXPECT_FALSE(log.contains("secret body"));
}

TEST(HttpHandler, TagsWithoutAReaderChangeNothingBeyondTheLogLine) {
    Fixture f;
    f.routeAll(kRoutedTags);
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
    HttpHandler::setRoute("ExchangeCode", nullptr);  // the main game's manager went away
    f.installed(200, "ExchangeCode", "{}");
    EXPECT_TRUE(f.got.empty());
}

}  // namespace
