// First-run copy of a 1 GiB package beside `cp`, both timed in this one program, alternating,
// with a main-thread frame loop running during our copy (the largest gap between two frames is
// reported; target: our time at most 1/0.9 of cp's, no gap over 20 ms).
// Usage: bench_copy [MiB=1024] [rounds=3]   (files in a temporary folder on /tmp, removed after)
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "BigFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/YRGameConfig.h"
#include "src/VdxUtils.h"

namespace fs = std::filesystem;
using bigfile::Clock;
using bigfile::median;
using bigfile::seconds;

int main(int argc, char** argv) {
    size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1024;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    fs::path dir = fs::path("/tmp") / ("bench-copy-" + std::to_string(::getpid()));
    fs::create_directories(dir / "app");
    fs::create_directories(dir / "storage");
    fs::create_directories(dir / "cp");
    bigfile::write((dir / "app/base.vdx").string(), mib);
    yr::setLogToStderr(false);
    GameConfigData config;
    config.dataDir = (dir / "storage").string();
    YRGameConfig::getInstance()->setData(config);
    yr::FileUtils::getInstance().setResourceRoot((dir / "app").string());

    // A 60 Hz frame loop on this (main) thread until done(); gives the largest frame gap.
    auto frameLoop = [](const std::function<bool()>& done) {
        double maxGap = 0;
        auto lastFrame = Clock::now();
        while (!done()) {
            auto next = lastFrame + std::chrono::microseconds(16667);
            auto wait = std::chrono::duration_cast<std::chrono::microseconds>(next - Clock::now());
            if (wait.count() > 0) yr::MainThreadQueue::instance().waitFor(wait.count());
            yr::Director::getInstance().tick(16667);
            auto now = Clock::now();
            maxGap = std::max(maxGap, seconds(now - lastFrame));
            lastFrame = now;
        }
        return maxGap;
    };

    std::vector<double> cpTimes, cpSyncTimes, ourTimes, cpGaps, ourGaps;
    for (int r = 0; r < rounds; ++r) {
        std::string cmd = "cp '" + (dir / "app/base.vdx").string() + "' '" +
                          (dir / "cp/base.vdx").string() + "'";
        std::atomic<bool> cpDone{false};
        auto t0 = Clock::now();
        std::thread cp([&] {
            if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cp failed\n");
            cpDone = true;
        });
        cpGaps.push_back(frameLoop([&] { return cpDone.load(); }));
        cp.join();
        cpTimes.push_back(seconds(Clock::now() - t0));
        fs::remove(dir / "cp/base.vdx");

        // The same copy made durable, as ours is: cp, then sync of that one file.
        std::string durable = cmd + " && sync '" + (dir / "cp/base.vdx").string() + "'";
        t0 = Clock::now();
        if (std::system(durable.c_str()) != 0) return 1;
        cpSyncTimes.push_back(seconds(Clock::now() - t0));
        fs::remove(dir / "cp/base.vdx");

        bool done = false;
        int result = -1;
        t0 = Clock::now();
        VdxUtils::copyResource([&](int e, int64_t, int64_t) {
            done = true;
            result = e;
        });
        ourGaps.push_back(frameLoop([&] { return done; }));
        ourTimes.push_back(seconds(Clock::now() - t0));
        if (result != VdxUtils::CopyError::Success) {
            std::fprintf(stderr, "copy failed: %d\n", result);
            return 1;
        }
        fs::remove(dir / "storage/base.vdx");
    }
    fs::remove_all(dir);
    double cp = median(cpTimes), ours = median(ourTimes);
    std::printf("copy of %zu MiB, %d rounds (medians)\n", mib, rounds);
    std::printf("  cp:                 %.3f s (no fsync)\n", cp);
    std::printf("  copyResource:       %.3f s (fsynced before the rename)\n", ours);
    double cpSync = median(cpSyncTimes);
    std::printf("  cp + sync FILE:     %.3f s\n", cpSync);
    std::printf("  speed ratio ours/cp: %.2fx (target >= 0.90); ours/(cp + sync): %.2fx\n",
                cp / ours, cpSync / ours);
    std::printf("  largest frame gap of the main-thread loop: %.1f ms during our copy, %.1f ms "
                "while cp runs (target <= 20)\n",
                *std::max_element(ourGaps.begin(), ourGaps.end()) * 1000,
                *std::max_element(cpGaps.begin(), cpGaps.end()) * 1000);
    return 0;
}
