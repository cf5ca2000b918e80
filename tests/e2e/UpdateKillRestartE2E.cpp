// A client killed in the middle of a package download, or right before a patch merge renames its
// result into place, then started again: nothing partial stands under a final name, the update
// runs again and the login reaches the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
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

// A fresh folder whose data folder holds the shipped packages, and a devserver for it serving
// `files` with the extra flags.
fs::path freshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    for (const char* p : {"base.vdx", "extend.vdx"})
        fs::copy_file(kBuild / "assets/packages" / p, dir / "data" / p);
    return dir;
}

std::unique_ptr<e2e::DevServerProcess> serve(const fs::path& dir, const std::string& files,
                                             const std::vector<std::string>& extra) {
    std::vector<std::string> args =
        e2e::clientFolderArgs(dir.string(), (kBuild / "assets/keys/vdx.public").string(),
                              (kBuild / "assets" / files).string());
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<e2e::DevServerProcess>(args);
}

// The demo account drives the client of the written config; test markers on when asked.
bool demoConfig(const fs::path& path, bool testMarkers) {
    std::string config = readAll(path);
    auto at = config.find("\"stringConfig\": {");
    if (at == std::string::npos) return false;
    config.insert(at + 17, "\"demoAccount\": \"demo\",");
    if (testMarkers) config.insert(config.find('{') + 1, "\"testMarkers\": true,");
    std::ofstream(path) << config;
    return true;
}

// Starts the client and kills it (SIGKILL) once `ready` holds or the wait ends; whether it held.
bool killWhen(const fs::path& dir, const std::function<bool()>& ready) {
    pid_t pid = startClient(dir / "c.json", dir / "first.log");
    bool held = waitUntil(ready);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return held;
}

// Starts the client again and lets the demo play until the hero is in the game; its log.
std::string runToTheGame(const fs::path& dir, bool& reached) {
    pid_t pid = startClient(dir / "c.json", dir / "second.log");
    reached = waitUntil([&] {
        return readAll(dir / "second.log").find("demo: the sample game scene is reached") !=
               std::string::npos;
    });
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return readAll(dir / "second.log");
}

// Both packages mount as the client mounts them (signature, index and every entry checked), at
// that main version and version.
void expectPackages(const fs::path& data, uint32_t main, const std::string& version) {
    yr::vdx::PublicKey pk{};
    std::string err;
    ASSERT_TRUE(yr::vdx::readKeyFile((kBuild / "assets/keys/vdx.public").string(), pk.data(),
                                     pk.size(), &err))
        << err;
    for (const char* p : {"base.vdx", "extend.vdx"}) {
        auto r = yr::vdx::Reader::open((data / p).string(), &pk, &err);
        ASSERT_TRUE(r && r->verifyAll(&err)) << p << ": " << err;
        EXPECT_EQ(r->mainVersion(), main) << p;
        EXPECT_EQ(r->subVersion(), *VdxUtils::toVersionCount(version)) << p;
    }
}

TEST(UpdateKillRestartE2E, AKillMidDownloadLosesNothingAndTheNextRunFinishes) {
    fs::path dir = freshDir("killrestart");
    // The first run's base download crawls (its size request and its body), the second is fast.
    auto server = serve(dir, "update-main2",
                        {"--main-version", "2", "--res-version", "0.1.7.0", "--files-rate", "200",
                         "--fault-times", "2"});
    ASSERT_TRUE(demoConfig(dir / "c.json", false));

    bool partSeen =
        killWhen(dir, [&] { return fs::exists(dir / "data/download/base_0.1.7.0_pvr.vdx.part"); });
    ASSERT_TRUE(partSeen) << readAll(dir / "first.log");
    // The old base is still in place: the delete comes only after a whole download.
    EXPECT_TRUE(fs::exists(dir / "data/base.vdx"));

    bool reached = false;
    std::string log = runToTheGame(dir, reached);
    EXPECT_TRUE(reached) << log;
    for (const auto& e : fs::recursive_directory_iterator(dir / "data"))
        EXPECT_NE(e.path().extension(), ".part") << e.path();
    expectPackages(dir / "data", 2, "0.1.7.0");
    fs::remove_all(dir);
}

TEST(UpdateKillRestartE2E, AKillRightBeforeTheMergeRenameLosesNothingAndTheNextRunFinishes) {
    fs::path dir = freshDir("killmerge");
    // One patch moves both packages to 0.1.7.0.
    auto server = serve(dir, "update",
                        {"--res-version", "0.1.7.0", "--update-list",
                         (kBuild / "assets/update/updates.json").string()});
    ASSERT_TRUE(demoConfig(dir / "c.json", true));
    // The test marker holds the first run's merge right before its rename.
    const fs::path marker = dir / "data/mergeWaitBeforeRename.key";
    std::ofstream(marker) << "";

    bool waiting = killWhen(dir, [&] {
        return readAll(dir / "first.log").find("test marker: the merge waits before its rename") !=
               std::string::npos;
    });
    ASSERT_TRUE(waiting) << readAll(dir / "first.log");
    // The merged result stands only under its temporary name; both packages are the old ones.
    EXPECT_TRUE(fs::exists(dir / "data/base.vdx.merge"));
    expectPackages(dir / "data", 1, "0.1.6.0");

    fs::remove(marker);
    bool reached = false;
    std::string log = runToTheGame(dir, reached);
    EXPECT_TRUE(reached) << log;
    // Both sections merged, then the update screen handed over to the server entry screen.
    EXPECT_NE(log.find("merged into base.vdx"), std::string::npos) << log;
    size_t merged = log.find("merged into extend.vdx");
    ASSERT_NE(merged, std::string::npos) << log;
    EXPECT_NE(log.find("demo: on SignServerView", merged), std::string::npos) << log;
    for (const auto& e : fs::recursive_directory_iterator(dir / "data")) {
        EXPECT_EQ(e.path().filename().string().find(".merge"), std::string::npos) << e.path();
        EXPECT_NE(e.path().extension(), ".part") << e.path();
    }
    expectPackages(dir / "data", 1, "0.1.7.0");
    fs::remove_all(dir);
}

}  // namespace
