// Server-list replies and property blocks at scale.
//   BM_ServerListParseAndSort: a 10,000-server reply (every 7th recommended, random orders with
//     ties) decoded, filtered, sorted and listed, then the four recent servers looked up.
//   BM_SimdjsonBareParse: the same text decoded by simdjson alone (the reference: the first
//     should stay within 3x of it).
//   BM_ServerListVsBareRatio: both in one loop, the median ratio of their times.
//   BM_ServerListInstructionPair: ten of each, one after the other, in functions of their own,
//     for an instruction count under callgrind (bench/server_list_instructions.sh).
//   BM_PropertyBlockRead1000: a block of 1,000 entries of every wire type read into a table.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <string>

#include "platform/native/BinaryStream.h"
#include "protocol/PropertyBlock.h"
#include "src/object/manager/ServerMgr.h"
#include "src/utils/PropertyDictionaryReader.h"

namespace {

// The text is built on the first call and kept for the life of the process, so every benchmark
// here decodes the same bytes. The generator's fixed seed also keeps the orders equal from run to
// run. Callers fetch it once before their loops, which keeps the cost of building it out of the
// measurements.
const std::string& serverListJson() {
    static const std::string json = [] {
        std::mt19937 rng(42);
        std::string s =
            R"({"resourceCheckUrl":"http://127.0.0.1:8080/res/{serverId}",)"
            R"("gameNoticeListUrl":"http://127.0.0.1:8080/notice/{serverId}",)"
            R"("servicesUrl":"http://127.0.0.1:8080/stat","sdkVersion":"3","groupId":2,)"
            R"("serversList":[)";
        for (int i = 1; i <= 10000; ++i) {
            if (i > 1) s += ',';
            s += R"({"id":)" + std::to_string(i) + R"(,"name":"风云)" + std::to_string(i) +
                 R"(区","ip":"10.0.)" + std::to_string(i / 256) + "." + std::to_string(i % 256) +
                 R"(","port":)" + std::to_string(7000 + i % 100) + R"(,"state":)" +
                 std::to_string(i % 5 == 0 ? 0 : 2) + R"(,"orders":)" +
                 std::to_string(rng() % 5000) + R"(,"sign":)" + (i % 11 == 0 ? "2" : "1") +
                 R"(,"isRecommend":)" + (i % 7 == 0 ? "1" : "0") +
                 R"(,"clientVer":"1.2.0.0","clientMiniVer":"1.0.0.0","iosVer":"1.2.0.0",)"
                 R"("iosMiniVer":"1.0.0.0","startTime":"2026-01-01 10:00:00",)"
                 R"("currentResourceVer":"1.2.3.4","currentMainVer":3,)"
                 R"("clientUpdateUrl":"http://127.0.0.1:8080/client/{version}"})";
        }
        return s + "]}";
    }();
    return json;
}

// A server manager on an in-memory store holding four recent servers.
ServerMgr managerOn(std::map<std::string, std::string>& store) {
    // The lambdas refer to the caller's map, so it must outlive the manager; callers declare it
    // first, and it is then destroyed last. Reading a key that is absent adds it with an empty
    // value, which is why the map can't be const.
    return ServerMgr(
        ServerMgr::Services{[&](const std::string& k) { return store[k]; },
                            [&](const std::string& k, const std::string& v) { store[k] = v; },
                            [] {}, [] { return false; }, nullptr, nullptr, nullptr, nullptr});
}

void BM_ServerListParseAndSort(benchmark::State& state) {
    std::map<std::string, std::string> store{
        {"Recent_Id", "serverid=9&serverid=700&serverid=4242&serverid=9999&"}};
    ServerMgr mgr = managerOn(store);
    const std::string& json = serverListJson();
    // One manager serves all iterations, so from the second one on, a parse meets the lists left
    // by the one before.
    for (auto _ : state) {
        bool ok = mgr.parseData(json);
        benchmark::DoNotOptimize(ok);
        size_t found = 0;
        for (const char* id : {"9", "700", "4242", "9999"})
            found += mgr.getServerById(id) != nullptr;
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(mgr.getRecommendServerList().size());
    }
    // Read after the loop, so these are the list sizes left by the last parse. The input holds
    // 10,000 servers, 1,428 of them marked as recommended.
    state.counters["servers"] = static_cast<double>(mgr.getServerList().size());
    state.counters["recommended"] = static_cast<double>(mgr.getRecommendServerList().size());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_ServerListParseAndSort)->Unit(benchmark::kMillisecond);

void BM_SimdjsonBareParse(benchmark::State& state) {
    // The parser lives outside the loop because simdjson reuses its buffers from parse to parse,
    // so later iterations are spared the allocation.
    simdjson::dom::parser parser;
    // simdjson reads a little past the end of its input, so the text is copied once into a padded
    // buffer before timing starts.
    simdjson::padded_string text(serverListJson());
    for (auto _ : state) {
        simdjson::dom::element root;
        auto err = parser.parse(text).get(root);
        benchmark::DoNotOptimize(err);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SimdjsonBareParse)->Unit(benchmark::kMillisecond);

// Both decodes in each iteration, timed apart, so that both see the same machine load: the
// counter "ratio" is the full parse's time over the bare parse's time (median of iterations).
void BM_ServerListVsBareRatio(benchmark::State& state) {
    std::map<std::string, std::string> store{
        {"Recent_Id", "serverid=9&serverid=700&serverid=4242&serverid=9999&"}};
    ServerMgr mgr = managerOn(store);
    simdjson::dom::parser parser;
    simdjson::padded_string text(serverListJson());
    std::vector<double> ratios;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        // t1 ends the bare parse and starts the full one. With 2 ms for the first and 5 ms for the
        // second, the ratio is 2.5. The lookups of the recent servers count towards the full side.
        auto t0 = Clock::now();
        simdjson::dom::element root;
        auto err = parser.parse(text).get(root);
        benchmark::DoNotOptimize(err);
        auto t1 = Clock::now();
        bool ok = mgr.parseData(serverListJson());
        benchmark::DoNotOptimize(ok);
        for (const char* id : {"9", "700", "4242", "9999"})
            benchmark::DoNotOptimize(mgr.getServerById(id));
        auto t2 = Clock::now();
        ratios.push_back(std::chrono::duration<double>(t2 - t1).count() /
                         std::chrono::duration<double>(t1 - t0).count());
    }
    std::sort(ratios.begin(), ratios.end());
    // For an even count this takes the upper of the two middle values: index 2 of 4. A median
    // keeps a single disturbed iteration from moving the result.
    state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
}
// The time the framework reports covers both parses together; only the counter sets them apart.
// The longer minimum time gathers more ratios for the median.
BENCHMARK(BM_ServerListVsBareRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Inlining is forbidden so that this work keeps a function of its own, to which a profiler can
// assign its instructions.
[[gnu::noinline]] void fullParseOnce(ServerMgr& mgr) {
    bool ok = mgr.parseData(serverListJson());
    benchmark::DoNotOptimize(ok);
    for (const char* id : {"9", "700", "4242", "9999"})
        benchmark::DoNotOptimize(mgr.getServerById(id));
}

[[gnu::noinline]] void bareParseOnce(simdjson::dom::parser& parser,
                                     const simdjson::padded_string& text) {
    simdjson::dom::element root;
    auto err = parser.parse(text).get(root);
    benchmark::DoNotOptimize(err);
    benchmark::DoNotOptimize(root);
}

void BM_ServerListInstructionPair(benchmark::State& state) {
    std::map<std::string, std::string> store{
        {"Recent_Id", "serverid=9&serverid=700&serverid=4242&serverid=9999&"}};
    ServerMgr mgr = managerOn(store);
    simdjson::dom::parser parser;
    // Fetching the text here builds it, if need be, before either measured function runs, so its
    // instructions fall outside both.
    simdjson::padded_string text(serverListJson());
    for (auto _ : state) {
        bareParseOnce(parser, text);
        fullParseOnce(mgr);
    }
}
// The count is fixed, since one adapted to the machine's speed would change the instruction total
// from run to run.
BENCHMARK(BM_ServerListInstructionPair)->Iterations(10)->Unit(benchmark::kMillisecond);

const std::vector<uint8_t>& propertyBlock() {
    static const std::vector<uint8_t> body = [] {
        std::vector<protocol::PropertyEntry> entries;
        for (int i = 0; i < 1000; ++i) {
            // Ids run through the known keys and start over after the last, so they repeat if
            // there are fewer than 1,000 keys. Each id in the range must have a shared wire type,
            // as the result is dereferenced at once.
            int id = protocol::kFirstSymbolId + i % static_cast<int>(protocol::kPropertyKeyCount);
            auto t = *protocol::sharedWireType(id);
            protocol::BlockValue v;
            if (t == protocol::WireType::String)
                v = std::string("value_") + std::to_string(i);
            else
                v = int64_t{i * 37};
            entries.push_back({static_cast<uint16_t>(id), v});
        }
        BinaryWriter w;
        protocol::writePropertyBlock(w, entries);
        return w.body();
    }();
    return body;
}

void BM_PropertyBlockRead1000(benchmark::State& state) {
    const auto& body = propertyBlock();
    for (auto _ : state) {
        // Reading moves the reader forward, so each iteration makes a new one that starts at the
        // front of the block.
        iBinaryReader r(0, body);
        auto res = getPropertyTable(r);
        benchmark::DoNotOptimize(res);
    }
    // The 1000 must match the number of entries written by propertyBlock, or the reported items
    // per second are wrong.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PropertyBlockRead1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
