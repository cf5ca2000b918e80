// The login screens against a real devserver with its fault switches: every fault ends on a
// screen with a box, a tip or a retry, and the retry then goes on. Driven by touches on named
// nodes, on the real clock; each end state is written to build/screens/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "DevServerHarness.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/CredentialStore.h"
#include "platform/native/HttpTools.h"
#include "platform/native/YRGameConfig.h"
#include "platform/script/ScriptHost.h"
#include "src/common/ExitService.h"
#include "src/config/LoginWords.h"
#include "src/main.h"
#include "src/ui/UIManager.h"
#include "tests/src/ScreenDriver.h"

namespace {

namespace fs = std::filesystem;

std::string word(int id) {
    return std::string(Config::LoginWords[id]);
}

class LoginScreensE2E : public ::testing::Test {
  protected:
    void start(std::vector<std::string> extra, int httpTimeoutSec = 0) {
        dir = fs::temp_directory_path() /
              ("screens-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        fs::create_directories(dir / "data");
        std::vector<std::string> args = {"--client-config",   (dir / "c.json").string(),
                                         "--client-data-dir", (dir / "data").string(),
                                         "--state",           (dir / "roles.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<e2e::DevServerProcess>(args);
        ASSERT_EQ(YRGameConfig::getInstance()->loadFile((dir / "c.json").string()), std::nullopt);
        if (httpTimeoutSec > 0) {
            auto data = YRGameConfig::getInstance()->data();
            data.httpTimeoutSec = httpTimeoutSec;
            YRGameConfig::getInstance()->setData(data);
            HttpTools::destroyInstance();
        }
        yr::CredentialStore::setInstance(std::make_unique<yr::MemoryCredentialStore>());
        yr::UserDefault::getInstance().setStorePath((dir / "data" / "UserDefault.json").string());
        yr::FileUtils::getInstance().addSearchPath(std::string(LOGIN_BINARY_DIR) + "/assets");
        yr::FileUtils::getInstance().addSearchPath(std::string(LOGIN_SOURCE_DIR) + "/assets");
        yr::ScriptHost::instance().setScriptFolder(std::string(LOGIN_SOURCE_DIR) +
                                                   "/assets/scripts");
        oldExit = ExitService::setSink([this](int st) { exits.push_back(st); });
        ASSERT_TRUE(Entry::run());
    }
    void TearDown() override {
        Entry::resetForTests();
        server.reset();
        yr::Director::getInstance().reset();
        YRGameConfig::getInstance()->setData({});
        HttpTools::destroyInstance();
        yr::CredentialStore::setInstance(nullptr);
        if (oldExit) ExitService::setSink(oldExit);
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Frames on the real clock until `done` holds (or the time is up).
    bool until(const std::function<bool()>& done, double seconds = 20) {
        auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            yr::MainThreadQueue::instance().waitFor(5000);
            yr::Director::getInstance().tickByClock();
        }
        return done();
    }
    MessageBox* boxWith(const std::string& text) {
        for (auto* b : screens::boxes())
            if (b->getMsg() == text) return b;
        return nullptr;
    }

    yr::LogCapture capture;
    fs::path dir;
    int runs = 0;
    std::unique_ptr<e2e::DevServerProcess> server;
    std::function<void(int)> oldExit;
    std::vector<int> exits;
};

struct FetchFault {
    const char* name;
    std::vector<std::string> args;
    int httpTimeout;
    int text;
};

class FetchFaultE2E : public LoginScreensE2E, public ::testing::WithParamInterface<FetchFault> {};

// A server list that cannot be fetched or read ends on the fetch screen's box; its retry then
// fetches the list: the start button is made and the account screen follows it.
TEST_P(FetchFaultE2E, EndsOnTheRetryBoxAndTheRetryGoesOn) {
    const FetchFault& c = GetParam();
    start(c.args, c.httpTimeout);
    ASSERT_TRUE(until([&] { return boxWith(word(c.text)) != nullptr; }));
    EXPECT_EQ(screens::named("startBtn"), nullptr);
    EXPECT_GT(screens::shoot(std::string("fetch-") + c.name), 3);
    ASSERT_TRUE(screens::tapBoxButton(boxWith(word(c.text)), 0));
    EXPECT_TRUE(until([] { return screens::named("loginAccountBox") != nullptr; }))
        << capture.joined();
    auto fetch = UIManager::Instance->getViewByName("GetServerListHUDView");
    ASSERT_TRUE(fetch);
    EXPECT_NE(screens::find(fetch->getRootNode().get(), "startBtn", false), nullptr);
    EXPECT_TRUE(exits.empty());
}

INSTANTIATE_TEST_SUITE_P(
    ServerList, FetchFaultE2E,
    ::testing::Values(
        FetchFault{
            "status500", {"--http-status", "loginSetting=500", "--fault-times", "1"}, 0, 339},
        FetchFault{"notJson", {"--malformed-json", "loginSetting", "--fault-times", "1"}, 0, 358},
        FetchFault{"timeout",
                   {"--hang", "loginSetting", "--hang-ms", "3000", "--fault-times", "1"},
                   1,
                   339}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
