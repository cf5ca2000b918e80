// The whole walk from start-up to the sample game scene, headless, against a real devserver,
// on the manual clock (a frame of 1/60 s per pass, with up to 1 ms of real time for the
// network's replies): the client's process CPU time for it (the system's own work; waiting on
// the network costs none) and its resident memory at the game scene. BM_LoginWalkToGameScene
// draws nothing (pictures are then never decoded); BM_LoginWalkDrawn also draws every pass into
// a 960x640 offscreen frame, as the headless host does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "../tests/e2e/DevServerHarness.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/CredentialStore.h"
#include "platform/native/CurlApi.h"
#include "platform/native/YRGameConfig.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/script/ScriptHost.h"
#include "src/main.h"

namespace {

double cpuMillis() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double rssMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void walkToGameScene(benchmark::State& state, bool draw) {
    namespace fs = std::filesystem;
    for (auto _ : state) {
        auto dir = fs::temp_directory_path() / ("loginwalk-" + std::to_string(::getpid()));
        fs::create_directories(dir / "data");
        e2e::DevServerProcess server(
            {"--client-config", (dir / "c.json").string(), "--client-data-dir",
             (dir / "data").string(), "--state", (dir / "roles.json").string(), "--files",
             std::string(LOGIN_BINARY_DIR) + "/assets/packages", "--client-package-key",
             std::string(LOGIN_BINARY_DIR) + "/assets/keys/vdx.public"});
        auto* cfg = YRGameConfig::getInstance();
        cfg->loadFile((dir / "c.json").string());
        auto data = cfg->data();
        data.stringConfig["demoAccount"] = "bench";
        cfg->setData(data);
        yr::CredentialStore::setInstance(std::make_unique<yr::MemoryCredentialStore>());
        yr::UserDefault::getInstance().setStorePath((dir / "data" / "UserDefault.json").string());
        yr::FileUtils::getInstance().addSearchPath(std::string(LOGIN_SOURCE_DIR) + "/assets");
        yr::FileUtils::getInstance().addSearchPath(std::string(LOGIN_BINARY_DIR) +
                                                   "/assets/packages");
        yr::FileUtils::getInstance().addSearchPath(std::string(LOGIN_BINARY_DIR) + "/assets");
        yr::LogCapture capture;
        yr::ManualClock clock;
        yr::Director::getInstance().setClock(&clock);
        auto frame = draw ? yr::OffscreenRenderer::create(960, 640) : nullptr;
        yr::Director::getInstance().setRenderer(frame.get());
        // Loading libraries is process start-up, not the walk: the network library, which the
        // client opens once its first frame is up, is opened before the clock starts.
        yr::curl();
        auto wall0 = std::chrono::steady_clock::now();
        double cpu0 = cpuMillis();
        Entry::run();
        auto until = wall0 + std::chrono::seconds(30);
        while (!capture.contains("demo: the sample game scene is reached") &&
               std::chrono::steady_clock::now() < until) {
            yr::MainThreadQueue::instance().waitFor(1000);
            clock.advanceMicros(16'667);
            yr::Director::getInstance().tickByClock();
            if (frame) yr::Director::getInstance().drawFrame();
        }
        double cpu = cpuMillis() - cpu0;
        double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0)
                .count();
        if (!capture.contains("demo: the sample game scene is reached"))
            state.SkipWithError("game scene not reached");
        state.counters["cpu_ms"] = cpu;
        state.counters["wall_ms"] = wall;
        state.counters["rss_mb"] = rssMb();
        Entry::resetForTests();
        yr::Director::getInstance().reset();
        yr::Director::getInstance().setClock(nullptr);
        yr::Director::getInstance().setRenderer(nullptr);
        cfg->setData({});
        yr::CredentialStore::setInstance(nullptr);
        fs::remove_all(dir);
    }
}
void BM_LoginWalkToGameScene(benchmark::State& state) {
    walkToGameScene(state, false);
}
void BM_LoginWalkDrawn(benchmark::State& state) {
    walkToGameScene(state, true);
}
BENCHMARK(BM_LoginWalkToGameScene)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoginWalkDrawn)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
