// Game-event firing against calling the same functions directly, and the checked formatter
// against snprintf on the login's format texts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "src/gameevent/EventSystem.h"
#include "src/utils/TextFormat.h"

namespace {

void BM_FireEvent(benchmark::State& state) {
    EventSystem es;
    int64_t sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        es.Bind("EventErrorCode", [&sum](const yr::ValueList& a) { sum += a[1].asInt(); });
    // Thirty more names are bound so that the fired event is not the only one the system holds.
    for (int i = 0; i < 30; ++i) es.Bind("Other" + std::to_string(i), [](const yr::ValueList&) {});
    // Built once outside the timed loop. Two handler calls already add up to -4294967288, which is
    // why sum has 64 bits.
    const yr::ValueList args = {7, -2147483644};
    for (auto _ : state) es.Fire("EventErrorCode", args);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_FireEvent)->Arg(1)->Arg(3)->Arg(10);

void BM_DirectCalls(benchmark::State& state) {
    int64_t sum = 0;
    // std::function keeps the indirect call in the baseline, so the gap to BM_FireEvent at the
    // same count is the cost of the event system itself.
    std::vector<std::function<void(const yr::ValueList&)>> fns;
    for (int i = 0; i < state.range(0); ++i)
        fns.push_back([&sum](const yr::ValueList& a) { sum += a[1].asInt(); });
    const yr::ValueList args = {7, -2147483644};
    for (auto _ : state)
        for (auto& f : fns) f(args);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_DirectCalls)->Arg(1)->Arg(3)->Arg(10);

void BM_FormatText(benchmark::State& state) {
    // 2147483652 is 0x80000004, too large for a signed 32-bit int, so %x has to print 80000004.
    const yr::ValueList args = {"0x", 2147483652LL, "3分钟"};
    for (auto _ : state) benchmark::DoNotOptimize(formatText("错误码:%s%x(%s前)", args));
}
BENCHMARK(BM_FormatText);

void BM_Snprintf(benchmark::State& state) {
    char buf[128];
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "错误码:%s%x(%s前)", "0x", 2147483652u, "3分钟");
        // Making a std::string adds the cost of an owned result to that of the formatting.
        benchmark::DoNotOptimize(std::string(buf));
    }
}
BENCHMARK(BM_Snprintf);

}  // namespace

BENCHMARK_MAIN();
