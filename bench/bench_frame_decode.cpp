// Frame decode: 1 million small game messages split out of a byte stream that arrives in 64 KiB
// reads (as the TCP reader gets it), each turned into a reader and its fields read. Also the
// whole path over loopback TCP: server thread -> client worker -> main-thread queue -> observer.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "platform/engine/MainThreadQueue.h"
#include "platform/native/FrameSplitter.h"
#include "platform/native/YRGameSimulator.h"
#include "platform/native/YRPriorityNotificationCenter.h"
#include "tests/platform/native/LoopbackServer.h"  // the loopback peer of the TCP tests

namespace {

constexpr int kMessages = 1'000'000;

// A mix like the login's traffic: results (i16 + i32), short texts, small role records.
const std::vector<uint8_t>& stream() {
    static const std::vector<uint8_t> s = [] {
        std::vector<uint8_t> out;
        for (int i = 0; i < kMessages; ++i) {
            BinaryWriter w(i % 3 == 0 ? 99 : i % 3 == 1 ? 201 : 203);
            if (i % 3 == 0) {
                w.WriteShort(200);
                w.WriteInt(-i);
            } else if (i % 3 == 1) {
                w.WriteString("role-name");
                w.WriteInt(i);
            } else {
                w.WriteChar(1);
                w.WriteChar(2);
                w.WriteShort(35);
                w.WriteString("id");
            }
            auto f = w.frame();
            out.insert(out.end(), f.begin(), f.end());
        }
        return out;
    }();
    return s;
}

int64_t readFields(iBinaryReader& r) {
    switch (r.messageId()) {
        case 99: return r.ReadShort() + r.ReadInt();
        case 201: return int64_t(StreamDataAdapter::ReadStr(r).size()) + r.ReadInt();
        default: return r.ReadChar() + r.ReadChar() + r.ReadShort() +
                        int64_t(StreamDataAdapter::ReadStr(r).size());
    }
}

// As the TCP worker and the main thread do it: copy each body out, then read it.
void BM_FrameDecode1M(benchmark::State& state) {
    const auto& s = stream();
    constexpr size_t kRead = 64 * 1024;
    for (auto _ : state) {
        FrameSplitter splitter;
        std::vector<TcpConnection::Message> batch;
        int64_t sum = 0;
        size_t count = 0;
        for (size_t off = 0; off < s.size(); off += kRead) {
            size_t n = std::min(kRead, s.size() - off);
            splitter.feed(s.data() + off, n, [&](uint16_t id, const uint8_t* b, size_t size) {
                batch.push_back({id, {b, b + size}});
            });
            for (auto& m : batch) {
                iBinaryReader r(m.id, std::move(m.body));
                sum += readFields(r);
            }
            count += batch.size();
            batch.clear();
        }
        if (count != size_t(kMessages)) state.SkipWithError("lost messages");
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * kMessages);
}
BENCHMARK(BM_FrameDecode1M)->Unit(benchmark::kMillisecond);

// The splitter alone.
void BM_FrameSplitOnly1M(benchmark::State& state) {
    const auto& s = stream();
    constexpr size_t kRead = 64 * 1024;
    for (auto _ : state) {
        FrameSplitter splitter;
        size_t bytes = 0;
        for (size_t off = 0; off < s.size(); off += kRead) {
            size_t n = std::min(kRead, s.size() - off);
            splitter.feed(s.data() + off, n,
                          [&](uint16_t, const uint8_t*, size_t size) { bytes += size; });
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}
BENCHMARK(BM_FrameSplitOnly1M)->Unit(benchmark::kMillisecond);

// Whole path: a server thread writes the stream to loopback; the messages reach the observers
// on this (main) thread.
void BM_LoopbackToObservers1M(benchmark::State& state) {
    const auto& s = stream();
    auto* sim = YRGameSimulator::sharedGameSimulator();
    auto* center = YRPriorityNotificationCenter::sharedPriorityNotificationCenter();
    sim->enableTcpCommService();
    size_t got = 0;
    int64_t sum = 0;
    for (int id : {99, 201, 203})
        center->addObserver(id, [&](iBinaryReader& r) {
            sum += readFields(r);
            ++got;
        });
    testnet::LoopbackServer server;
    auto& q = yr::MainThreadQueue::instance();
    for (auto _ : state) {
        got = 0;
        bool connected = false;
        sim->tcpConnect("127.0.0.1", server.port(), [&](int c) { connected = c == 0; });
        if (!server.accept()) state.SkipWithError("no connection");
        std::thread writer([&] { server.write(s); });
        while (got < size_t(kMessages)) {
            q.waitFor(100'000);
            q.drain();
        }
        writer.join();
        sim->tcpDisConnect();
        server.closePeer();
        if (!connected) state.SkipWithError("not connected");
    }
    sim->shutdown();
    center->removeAllObservers();
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * kMessages);
}
BENCHMARK(BM_LoopbackToObservers1M)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
