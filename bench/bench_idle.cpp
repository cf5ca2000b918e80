// Whole-process figures of login-client --headless on its static start screen: CPU time used
// per second of wall time while idle (target under 3 % of one core), and resident memory at rest
// (VmRSS, target under 40 MB). A run that quits at once is measured beside it, so start-up is
// subtracted from the idle figure.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const std::string kClient = std::string(LOGIN_BINARY_DIR) + "/app/login-client";

long vmRssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

struct Sample {
    double cpuSeconds = 0, wallSeconds = 0;
    long rssKb = -1;
};

// Runs the client for `seconds`, reading its VmRSS at `rssAt` seconds.
Sample runClient(double seconds, double rssAt) {
    std::string quit = std::to_string(seconds);
    std::vector<std::string> args = {kClient, "--headless", "--quit-after", quit};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    auto start = std::chrono::steady_clock::now();
    Sample s;
    if (posix_spawn(&pid, kClient.c_str(), &fa, nullptr, argv.data(), environ) != 0) return s;
    posix_spawn_file_actions_destroy(&fa);
    std::this_thread::sleep_for(std::chrono::duration<double>(rssAt));
    s.rssKb = vmRssKb(pid);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    s.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.cpuSeconds = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                   double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    return s;
}

// Start-up and shut-down alone (quit at once) against a run idling for a few seconds: the
// difference is what the idle screen costs.
void BM_IdleStaticScreen(benchmark::State& state) {
    const double idleSeconds = double(state.range(0));
    Sample quick, idle;
    for (auto _ : state) {
        quick = runClient(0, 0.0);
        idle = runClient(idleSeconds, idleSeconds / 2);
    }
    double idleCpu = idle.cpuSeconds - quick.cpuSeconds;
    double idleWall = idle.wallSeconds - quick.wallSeconds;
    state.counters["startup_cpu_ms"] = quick.cpuSeconds * 1e3;
    state.counters["idle_cpu_percent_of_core"] = idleWall > 0 ? 100.0 * idleCpu / idleWall : -1;
    state.counters["whole_run_cpu_percent"] = 100.0 * idle.cpuSeconds / idle.wallSeconds;
    state.counters["rss_at_rest_MB"] = double(idle.rssKb) / 1024.0;
}
BENCHMARK(BM_IdleStaticScreen)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
