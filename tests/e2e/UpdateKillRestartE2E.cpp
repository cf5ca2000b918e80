// A client killed in the middle of a package download, then started again: nothing partial
// stands under a final name, the update runs again and the login reaches the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "DevServerHarness.h"
#include "platform/native/Vdx.h"
#include "src/VdxUtils.h"

namespace {

namespace fs = std::filesystem;
const fs::path kBuild = LOGIN_BINARY_DIR;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The headless client with the demo account driving the login; its output goes to `log`.
pid_t startClient(const fs::path& config, const fs::path& log) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        std::string exe = (kBuild / "app/login-client").string();
        std::vector<std::string> args = {exe,          "--config",     config.string(),
                                         "--headless", "--quit-after", "60"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

// Polls (bounded, 40 s) until pred holds.
bool waitUntil(const std::function<bool()>& pred) {
    for (int i = 0; i < 800; ++i) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return pred();
}

TEST(UpdateKillRestartE2E, AKillMidDownloadLosesNothingAndTheNextRunFinishes) {
    fs::path dir = fs::temp_directory_path() / ("killrestart-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    for (const char* p : {"base.vdx", "extend.vdx"})
        fs::copy_file(kBuild / "assets/packages" / p, dir / "data" / p);
    // The first run's base download crawls (its size request and its body), the second is fast.
    e2e::DevServerProcess server(
        {"--client-config", (dir / "c.json").string(), "--client-data-dir", (dir / "data").string(),
         "--state", (dir / "roles.json").string(), "--client-package-key",
         (kBuild / "assets/keys/vdx.public").string(), "--files",
         (kBuild / "assets/update-main2").string(), "--main-version", "2", "--res-version",
         "0.1.7.0", "--files-rate", "200", "--fault-times", "2"});
    std::string config = readAll(dir / "c.json");
    auto at = config.find("\"stringConfig\": {");
    ASSERT_NE(at, std::string::npos);
    config.insert(at + 17, "\"demoAccount\": \"demo\",");
    std::ofstream(dir / "c.json") << config;

    pid_t first = startClient(dir / "c.json", dir / "first.log");
    bool partSeen =
        waitUntil([&] { return fs::exists(dir / "data/download/base_0.1.7.0_pvr.vdx.part"); });
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    ASSERT_TRUE(partSeen) << readAll(dir / "first.log");
    // The old base is still in place: the delete comes only after a whole download.
    EXPECT_TRUE(fs::exists(dir / "data/base.vdx"));

    pid_t second = startClient(dir / "c.json", dir / "second.log");
    bool reached = waitUntil([&] {
        return readAll(dir / "second.log").find("demo: the sample game scene is reached") !=
               std::string::npos;
    });
    ::kill(second, SIGTERM);
    ::waitpid(second, nullptr, 0);
    EXPECT_TRUE(reached) << readAll(dir / "second.log");
    for (const auto& e : fs::recursive_directory_iterator(dir / "data"))
        EXPECT_NE(e.path().extension(), ".part") << e.path();
    for (const char* p : {"base.vdx", "extend.vdx"}) {
        std::string err;
        auto r = yr::vdx::Reader::open((dir / "data" / p).string(), nullptr, &err);
        ASSERT_TRUE(r) << p << ": " << err;
        EXPECT_EQ(r->mainVersion(), 2u) << p;
        EXPECT_EQ(r->subVersion(), *VdxUtils::toVersionCount("0.1.7.0")) << p;
    }
    fs::remove_all(dir);
}

}  // namespace
