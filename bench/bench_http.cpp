// 1,000 loopback HTTP GETs through HttpTools against the curl command line, in one run against
// the same in-process server. Compare the per-request times:
//   BM_HttpTools1000Sequential   one request at a time through HttpTools (send, reply, next)
//   BM_CurlCli1000OneProcess     one curl process fetching the 1,000 URLs in turn
//   BM_CurlCli100Processes       one curl process per request (100 runs, per-request cost x10)
//   BM_HttpTools1000InFlight     all 1,000 sent at once
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "platform/engine/MainThreadQueue.h"
#include "platform/native/HttpTools.h"

namespace {

struct Server {
    Server() {
        srv.Get("/b", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"ok\":1}", "application/json");
        });
        srv.set_tcp_nodelay(true);  // else delayed ACKs add 40 ms to each kept-alive reply
        srv.set_keep_alive_max_count(100000);
        port = srv.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { srv.listen_after_bind(); });
        while (!srv.is_running()) std::this_thread::yield();
    }
    ~Server() {
        srv.stop();
        thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/b"; }
    httplib::Server srv;
    std::thread thread;
    int port = 0;
};

Server& server() {
    static Server s;
    return s;
}

void pumpUntil(const int& got, int want) {
    auto& q = yr::MainThreadQueue::instance();
    while (got < want) {
        q.waitFor(100'000);
        q.drain();
    }
}

// 1,000 GETs through HttpTools, one at a time (each sent when the last reply came) or all at once.
void runHttpTools(benchmark::State& state, bool oneAtATime) {
    auto* http = HttpTools::getInstance();
    const std::string url = server().url();
    int got = 0, ok = 0;
    http->setReplyCallback([&](int status, const std::string&, const std::string&) {
        ++got;
        ok += status == 200;
    });
    for (auto _ : state) {
        got = ok = 0;
        for (int i = 0; i < 1000; ++i) {
            http->send(url + "?i=" + std::to_string(i), kTypeGet, "b");
            if (oneAtATime) pumpUntil(got, i + 1);
        }
        pumpUntil(got, 1000);
        if (ok != 1000) state.SkipWithError("failed requests");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
}

void BM_HttpTools1000Sequential(benchmark::State& state) { runHttpTools(state, true); }
BENCHMARK(BM_HttpTools1000Sequential)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HttpTools1000InFlight(benchmark::State& state) { runHttpTools(state, false); }
BENCHMARK(BM_HttpTools1000InFlight)->Unit(benchmark::kMillisecond)->UseRealTime();

void runCommand(benchmark::State& state, const std::string& cmd, int requests) {
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("curl failed");
    state.SetItemsProcessed(int64_t(state.iterations()) * requests);
}

void BM_CurlCli1000OneProcess(benchmark::State& state) {
    runCommand(state,
               "curl -sf -o /dev/null --no-progress-meter '" + server().url() +
                   "?i=[1-1000]' > /dev/null",
               1000);
}
BENCHMARK(BM_CurlCli1000OneProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlCli100Processes(benchmark::State& state) {
    runCommand(state,
               "for i in $(seq 100); do curl -sf -o /dev/null '" + server().url() +
                   "?i='$i || exit 1; done",
               100);
}
BENCHMARK(BM_CurlCli100Processes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    server();
    benchmark::RunSpecifiedBenchmarks();
    HttpTools::destroyInstance();
    benchmark::Shutdown();
    return 0;
}
