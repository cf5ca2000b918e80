/*
 * Drives YRLoginManager through a login without a network. getServerListSuccess starts a login,
 * the injected transport records the address and keeps the reply function, and answer later calls
 * that function with a status and a body. The tests then look at the auth data, the count of
 * finished logins and the wait view calls. The manager, the config and the cached device id are
 * shared by the process, so TearDown puts them back.
 */
#include "platform/native/YRLoginManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/engine/MainThreadQueue.h"
#include "platform/native/YRDeviceInfo.h"
#include "platform/native/YRGameConfig.h"

namespace {

// Stand-in SDK against a scripted endpoint: each request is kept until the test answers it.
class YRLoginManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("yrsdk-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        GameConfigData d;
        d.platform = "android";
        d.gameKey = "g k";
        d.sdkLoginUrl = "http://127.0.0.1:1/sdk/login";
        d.dataDir = dir.string();
        YRGameConfig::getInstance()->setData(d);
        sdk = YRLoginManager::getInstance();
        sdk->reset();
        sdk->setTransport([this](const std::string& url, YRLoginManager::ReplyFn reply) {
            urls.push_back(url);
            pending.push_back(std::move(reply));
        });
        sdk->setLoginDoneHandler([this] { ++done; });
        sdk->setWaitViewHandler([this](const std::string& opt, double) { waits.push_back(opt); });
    }
    void TearDown() override {
        sdk->reset();
        sdk->setTransport(nullptr);
        YRGameConfig::getInstance()->setData({});
        // The id is cached beyond this test, so it is dropped along with the config and folder it
        // was used with.
        YRDeviceInfo::forgetCachedId();
        std::filesystem::remove_all(dir);
    }
    // Answers the oldest request first. The function is moved out and erased before the call, so a
    // reply that starts another login may add to pending without disturbing the one being run.
    void answer(int status, const std::string& body) {
        ASSERT_FALSE(pending.empty());
        auto fn = std::move(pending.front());
        pending.erase(pending.begin());
        fn(status, body);
    }

    std::filesystem::path dir;
    YRLoginManager* sdk = nullptr;
    std::vector<std::string> urls, waits;
    std::vector<YRLoginManager::ReplyFn> pending;
    int done = 0;
};

TEST_F(YRLoginManagerTest, LogsInAtTheEndpointAndHandsOutTheBridgeQuery) {
    sdk->getServerListSuccess("{}");
    sdk->getServerListSuccess("{}");  // one login at a time
    // The second call sent nothing while the first was still open. This must hold before urls[0]
    // is read.
    ASSERT_EQ(urls.size(), 1u);
    std::string id = YRDeviceInfo::getUUid();
    // The account is "dev-" plus the first 12 characters of the device id, while deviceId carries
    // the whole id. The space in the key "g k" is sent as %20.
    EXPECT_EQ(urls[0], "http://127.0.0.1:1/sdk/login?account=dev-" + id.substr(0, 12) +
                           "&deviceId=" + id + "&gameKey=g%20k");
    EXPECT_EQ(done, 0);
    EXPECT_EQ(sdk->getAuthData(), "");
    answer(200, R"({"code":0,"authData":"uid=a&sign=t","sdkUserName":"dev-x"})");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sdk->getAuthData(), "uid=a&sign=t");
    // One show and one hide for two calls: the ignored second call did not touch the wait view
    // either.
    EXPECT_EQ(waits, (std::vector<std::string>{"show", "hide"}));
    auto info = nlohmann::json::parse(sdk->getSdkInfo());
    EXPECT_EQ(info["sdkUserName"], "dev-x");
    EXPECT_EQ(info["deviceId"], id);
    // Only the type is checked, because the address depends on the machine that runs the test.
    EXPECT_TRUE(info["ipAddr"].is_string());

    int loggedOut = 0;
    sdk->setLogOutHandler([&] { ++loggedOut; });
    sdk->logout();
    EXPECT_EQ(loggedOut, 0) << "the handler is for logouts the SDK starts";
    EXPECT_EQ(sdk->getAuthData(), "");
    // Calls the handler although logout has already cleared the auth data, so the handler does not
    // depend on somebody being logged in.
    sdk->sdkLogout();
    EXPECT_EQ(loggedOut, 1);
}

TEST_F(YRLoginManagerTest, FailedOrStaleRepliesLogNobodyIn) {
    // A login needs status 200, a JSON object, the number 0 as code and a non-empty authData. The
    // text "0" as code is refused even though authData is present.
    struct Case {
        int status;
        std::string body;
    } cases[] = {
        {500, ""},
        {0, ""},
        {200, "not json"},
        {200, R"({"code":3,"msg":"no"})"},
        {200, R"({"code":"0","authData":"uid=a"})"},
        {200, R"({"code":0,"authData":""})"},
        {200, R"({"code":0})"},
        {200, R"([1,2])"},
    };
    for (auto& c : cases) {
        // Each round also shows that a failed reply ends the open login. If it did not, this call
        // would send nothing and answer would find no request waiting.
        sdk->getServerListSuccess("");
        answer(c.status, c.body);
        EXPECT_EQ(done, 0) << c.body;
        EXPECT_EQ(sdk->getAuthData(), "") << c.body;
    }
    // A reply that comes after a logout belongs to nobody.
    sdk->getServerListSuccess("");
    // The test still holds the reply function after the logout, which lets the next line deliver
    // the answer late.
    sdk->logout();
    answer(200, R"({"code":0,"authData":"uid=late"})");
    EXPECT_EQ(done, 0);
    EXPECT_EQ(sdk->getAuthData(), "");
    // And a new login works again.
    sdk->getServerListSuccess("");
    answer(200, R"({"code":0,"authData":"uid=b"})");
    EXPECT_EQ(done, 1);
}

TEST_F(YRLoginManagerTest, WithoutAnEndpointNothingIsSent) {
    // Works on a copy of the current config with only the address cleared, so nothing else can be
    // the reason that no request goes out.
    GameConfigData d = YRGameConfig::getInstance()->data();
    d.sdkLoginUrl.clear();
    YRGameConfig::getInstance()->setData(d);
    sdk->getServerListSuccess("");
    EXPECT_TRUE(urls.empty());
    // No wait view is shown either, as no reply would come to hide it.
    EXPECT_TRUE(waits.empty());
}

}  // namespace

namespace {

// The user name is optional text: another kind reads as none and never throws.
TEST(YRLoginManagerReply, AUserNameOfAnotherKindReadsAsNone) {
    struct Case {
        const char* body;
        const char* name;
    } cases[] = {
        {R"({"code":0,"authData":"a=1","sdkUserName":"ann"})", "ann"},
        {R"({"code":0,"authData":"a=1","sdkUserName":5})", ""},
        {R"({"code":0,"authData":"a=1","sdkUserName":{"x":1}})", ""},
        {R"({"code":0,"authData":"a=1"})", ""},
    };
    for (const auto& c : cases) {
        auto got = YRLoginManager::parseSdkLoginReply(200, c.body);
        // A name of the wrong kind must not fail the login. Stopping here also keeps an empty
        // result from being dereferenced below.
        ASSERT_TRUE(got) << c.body;
        EXPECT_EQ(got->sdkUserName, c.name) << c.body;
        EXPECT_EQ(got->authData, "a=1");
    }
}

}  // namespace
