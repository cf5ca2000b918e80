// Whole-process figures of login-client --headless on its static start screen: CPU time used
// per second of wall time while idle (target under 3 % of one core), and resident memory at rest
// (VmRSS, target under 40 MB). CPU time is read from /proc/<pid>/stat once the client is up and
// again later, so start-up is not counted; the whole run's figure is given beside it.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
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

// utime + stime of a running process, in seconds.
double cpuOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = all.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stol(field);
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

struct Sample {
    double cpuSeconds = 0, wallSeconds = 0;
    double idleCpuSeconds = 0, idleWallSeconds = 0;
    long rssKb = -1;
};

// Runs the client for `seconds`; from `settle` seconds on it counts as idle (VmRSS read then).
Sample runClient(double seconds, double settle) {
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
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    s.rssKb = vmRssKb(pid);
    double cpu0 = cpuOf(pid);
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds - settle - 0.5));
    s.idleCpuSeconds = cpuOf(pid) - cpu0;
    s.idleWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    s.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.cpuSeconds = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                   double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    return s;
}

void BM_IdleStaticScreen(benchmark::State& state) {
    const double seconds = double(state.range(0));
    Sample run;
    for (auto _ : state) run = runClient(seconds, 1.0);
    state.counters["idle_cpu_percent_of_core"] = 100.0 * run.idleCpuSeconds / run.idleWallSeconds;
    state.counters["whole_run_cpu_percent"] = 100.0 * run.cpuSeconds / run.wallSeconds;
    state.counters["rss_at_rest_MB"] = double(run.rssKb) / 1024.0;
}
BENCHMARK(BM_IdleStaticScreen)->Arg(6)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
