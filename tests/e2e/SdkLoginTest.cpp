// The stand-in login SDK logs in at the devserver through HttpTools; the bridge takes its query.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "DevServerHarness.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRLoginManager.h"

TEST(SdkLogin, StandInSdkLogsInAtTheDevserverAndTheBridgeAcceptsItsQuery) {
    namespace fs = std::filesystem;
    // The process id in the name gives each test process its own folder, so runs at the same time
    // do not mix their files.
    auto dir = fs::temp_directory_path() / ("sdklogin-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    e2e::DevServerProcess server({"--client-config", (dir / "c.json").string(), "--client-platform",
                                  "android", "--client-data-dir", (dir / "data").string()});
    auto* cfg = YRGameConfig::getInstance();
    ASSERT_EQ(cfg->loadFile((dir / "c.json").string()), std::nullopt);
    EXPECT_EQ(cfg->getPlatform(), "android");
    EXPECT_EQ(cfg->getStringConfig("isSdkLogin"), "true");

    auto* sdk = YRLoginManager::getInstance();
    // The manager is shared by the whole process, so it is reset before the handler is set and the
    // login starts.
    sdk->reset();
    bool done = false;
    sdk->setLoginDoneHandler([&] { done = true; });
    sdk->getServerListSuccess("");
    // Replies come through the main-thread queue; wait for them without a fixed sleep.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The loop ends on done or at the deadline, so a login that never answers fails the assertion
    // below after about 20 s instead of hanging.
    while (!done && std::chrono::steady_clock::now() < until) {
        yr::MainThreadQueue::instance().waitFor(100000);
        yr::MainThreadQueue::instance().drain();
    }
    ASSERT_TRUE(done);
    std::string query = sdk->getAuthData();
    ASSERT_FALSE(query.empty());
    // The query is passed on as the SDK built it, with only serverId added.
    auto reply = e2e::http(cfg->getBridgeUrl() + "?" + query + "&serverId=1", true);
    ASSERT_EQ(reply.status, 200);
    auto bridge = nlohmann::json::parse(reply.body);
    EXPECT_EQ(bridge["code"], 0);
    EXPECT_EQ(nlohmann::json::parse(sdk->getSdkInfo())["sdkUserName"], bridge["userName"]);
    sdk->reset();
    // The configuration holds this test's own devserver values, so it is emptied before the folder
    // goes.
    cfg->setData({});
    fs::remove_all(dir);
}
