/*
 * Runs the game simulator's TCP client against a loopback server in the same process and checks
 * the messages observers receive and the result codes the connect callback gets. Both are
 * delivered through the main-thread queue, so a test has to pump that queue before it looks at
 * msgs or codes. Most tests call connect first, then write raw frames from the server side. The
 * simulator, notification center, queue and director are shared between tests, so the fixture sets
 * them up and clears them around each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/native/YRGameSimulator.h"
#include "platform/native/YRPriorityNotificationCenter.h"
#include "tests/platform/native/LoopbackServer.h"
#include "tests/platform/native/WireBytes.h"

namespace {

using namespace testnet;

// A copy of one delivered message, kept because the checks run after the observer has returned.
// Equality compares id and body, which lets whole vectors be matched in order.
struct Msg {
    int id;
    Bytes body;
    bool operator==(const Msg&) const = default;
};

YRGameSimulator* sim() { return YRGameSimulator::sharedGameSimulator(); }
YRPriorityNotificationCenter* center() {
    return YRPriorityNotificationCenter::sharedPriorityNotificationCenter();
}

class TcpServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        yr::Director::getInstance().setClock(&clock);
        sim()->enableTcpCommService();
        center()->removeAllObservers();
        // These ids cover kA, kB, kEmpty and the probe frame. Id 5000 must stay unobserved, since
        // a framing case expects it to pass without a trace.
        for (int id : {99, 201, 202, 7}) observe(id);
    }
    void TearDown() override {
        // The queue is drained after the shutdown but while the fixture is still alive, because
        // queued callbacks may hold this. The clock pointer is cleared last, as the clock is a
        // member and dies with the fixture.
        sim()->shutdown();
        center()->removeAllObservers();
        yr::MainThreadQueue::instance().drain();
        yr::Director::getInstance().reset();
        yr::Director::getInstance().setClock(nullptr);
    }
    void observe(int id) {
        center()->addObserver(id, [this](iBinaryReader& r) {
            msgs.push_back({r.messageId(), r.body()});
        });
    }
    // Codes pile up over the life of a connection: 0 for connected, then at most one drop code in
    // these tests. Comparing the whole vector therefore also catches a repeated report.
    YRGameSimulator::TcpResultFn recorder() {
        return [this](int code) { codes.push_back(code); };
    }
    // Connects to server and waits for the connected result.
    void connect(testnet::LoopbackServer& s) {
        codes.clear();
        ASSERT_TRUE(sim()->tcpConnect("127.0.0.1", s.port(), recorder()));
        ASSERT_TRUE(s.accept());
        ASSERT_TRUE(pumpUntil([&] { return !codes.empty(); }));
        ASSERT_EQ(codes, std::vector<int>{YRGameSimulator::kTcpConnected});
    }

    yr::ManualClock clock;
    testnet::LoopbackServer server;
    std::vector<int> codes;
    std::vector<Msg> msgs;
};

const Bytes kA = frame(201, {1, 2, 3});
const Bytes kB = frame(99, {0, 200, 0xFF, 0xFF, 0xFF, 0xFE});
const Bytes kEmpty = frame(202, {});
const Msg mA{201, {1, 2, 3}};
const Msg mB{99, {0, 200, 0xFF, 0xFF, 0xFF, 0xFE}};
const Msg mEmpty{202, {}};
// Has to differ from every result code, since FramingTable uses it to choose between the two ways
// of checking a case.
constexpr int kNone = -1;

// Byte streams from the server against what the observers and fn get.
TEST_F(TcpServiceTest, FramingTable) {
    struct Case {
        const char* name;
        std::vector<Bytes> writes;
        bool closeAfter;
        std::vector<Msg> expect;
        int drop;  // the code fn gets at the end, or kNone: still connected
    };
    Bytes oneByOne = cat({kA, kB});
    std::vector<Bytes> bytes;
    for (uint8_t b : oneByOne) bytes.push_back({b});
    // Frames ahead of a bad one are still delivered and those behind it are not: with a zero
    // length between kA and kB, only mA arrives. The oversized case sends a header and just 16
    // bytes, so the length alone must cause the drop.
    const std::vector<Case> cases = {
        {"one frame", {kA}, false, {mA}, kNone},
        {"many frames in one write", {cat({kA, kB, kEmpty, kA})}, false, {mA, mB, mEmpty, mA}, kNone},
        {"one byte per write", bytes, false, {mA, mB}, kNone},
        {"header cut", {prefix(kB, 3), Bytes(kB.begin() + 3, kB.end())}, false, {mB}, kNone},
        {"unknown id passes by", {cat({frame(5000, {1}), kA})}, false, {mA}, kNone},
        {"over 1 MiB", {cat({kA, header(kMaxFrameLength + 1), Bytes(16, 0)})}, false, {mA},
         YRGameSimulator::kTcpProtocolError},
        {"zero length", {cat({kA, header(0), kB})}, false, {mA}, YRGameSimulator::kTcpProtocolError},
        {"length smaller than the id", {cat({header(1), Bytes{0}, kA})}, false, {},
         YRGameSimulator::kTcpProtocolError},
        {"truncated body then close", {cat({kA, prefix(kB, 8)})}, true, {mA},
         YRGameSimulator::kTcpClosed},
        {"close between frames", {kA}, true, {mA}, YRGameSimulator::kTcpClosed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        msgs.clear();
        connect(server);
        for (const auto& w : c.writes) server.write(w);
        if (c.closeAfter) server.closePeer();
        if (c.drop == kNone) {
            // A probe behind the stream shows that nothing else came out of it.
            server.write(frame(7, {0x70}));
            std::vector<Msg> want = c.expect;
            want.push_back({7, {0x70}});
            // Waiting for at least the wanted count lets a surplus message through to the
            // comparison below, where it fails the case.
            ASSERT_TRUE(pumpUntil([&] { return msgs.size() >= want.size(); }));
            EXPECT_EQ(msgs, want);
            EXPECT_EQ(codes, std::vector<int>{0});
            EXPECT_TRUE(sim()->isConnected());
            sim()->tcpDisConnect();
        } else {
            ASSERT_TRUE(pumpUntil([&] { return codes.size() >= 2; }));
            EXPECT_EQ(msgs, c.expect);
            EXPECT_EQ(codes, (std::vector<int>{0, c.drop}));
            EXPECT_FALSE(sim()->isConnected());
            // Asked only while the server still holds its peer. After closePeer the descriptor is
            // -1, which poll ignores, so peerClosed would wait out its 10 seconds and return
            // false.
            if (!c.closeAfter) {
                EXPECT_TRUE(server.peerClosed());  // we closed it
            }
        }
    }
}

// Two frames cut at every offset, the second part written once the messages of the first part
// have arrived, so the client holds each partial frame across reads.
TEST_F(TcpServiceTest, StreamCutAtEveryOffset) {
    const Bytes stream = cat({kB, kA});
    // One connection serves all the cuts, so a byte lost or left over at one offset would also
    // upset the rounds after it.
    connect(server);
    for (size_t k = 0; k <= stream.size(); ++k) {
        SCOPED_TRACE(k);
        msgs.clear();
        // Counts the frames that lie entirely within the first k bytes: 0 before the end of kB, 1
        // from there on, 2 only at the full length. At that last offset the second write is empty
        // and sends nothing.
        size_t whole = k >= stream.size() ? 2 : k >= kB.size() ? 1 : 0;
        server.write(prefix(stream, k));
        ASSERT_TRUE(pumpUntil([&] { return msgs.size() >= whole; }));
        server.write(Bytes(stream.begin() + k, stream.end()));
        ASSERT_TRUE(pumpUntil([&] { return msgs.size() >= 2; }));
        EXPECT_EQ(msgs, (std::vector<Msg>{mB, mA}));
    }
    EXPECT_EQ(codes, std::vector<int>{0});
}

TEST_F(TcpServiceTest, SendPutsTheWritersFrameOnTheWire) {
    connect(server);
    BinaryWriter w = sim()->getBinaryWriter(100);
    w.WriteString("id");
    w.WriteLLong(5);
    StreamDataAdapter::WriteStr(w, "x");
    ASSERT_TRUE(sim()->send(w));
    // Strings carry a two-byte length, high byte first, and the long long takes eight bytes. The
    // body is 4 + 8 + 3 = 15 bytes.
    Bytes want = frame(100, {0, 2, 'i', 'd', 0, 0, 0, 0, 0, 0, 0, 5, 0, 1, 'x'});
    EXPECT_EQ(server.read(want.size()), want);

    // 70000 characters exceed 65535, the most a two-byte length can express, so send refuses this
    // writer although the connection is up.
    BinaryWriter bad = sim()->getBinaryWriter(101);
    bad.WriteString(std::string(70000, 'x'));
    EXPECT_FALSE(sim()->send(bad));
    sim()->tcpDisConnect();
    EXPECT_FALSE(sim()->send(w));
    EXPECT_TRUE(server.peerClosed());  // and nothing else arrived before the close
}

TEST_F(TcpServiceTest, FailedConnectsReportOnceAndNeverInsideTheCall) {
    struct Case {
        const char* name;
        std::function<bool()> connect;
        // What tcpConnect returns. A refused port still gives true, because the refusal only shows
        // later; bad arguments give false at once. The callback reports the failure in both cases.
        bool accepted;
    };
    int refused = testnet::closedPort();
    const std::vector<Case> cases = {
        {"refused port", [&] { return sim()->tcpConnect("127.0.0.1", refused, recorder()); }, true},
        {"port text junk", [&] { return sim()->tcpConnect("127.0.0.1", "70x", recorder()); }, false},
        {"port text empty", [&] { return sim()->tcpConnect("127.0.0.1", "", recorder()); }, false},
        {"port out of range",
         [&] { return sim()->tcpConnect("127.0.0.1", "70000", recorder()); }, false},
        {"port zero", [&] { return sim()->tcpConnect("127.0.0.1", 0, recorder()); }, false},
        {"empty ip", [&] { return sim()->tcpConnect("", 7001, recorder()); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        codes.clear();
        EXPECT_EQ(c.connect(), c.accepted);
        // Checked before any pumping: the code may reach the callback only when the queue is
        // drained, even for arguments rejected at once.
        EXPECT_TRUE(codes.empty());
        ASSERT_TRUE(pumpUntil([&] { return !codes.empty(); }));
        EXPECT_EQ(codes, std::vector<int>{YRGameSimulator::kTcpConnectFailed});
    }
    // A port given as text connects like a number.
    codes.clear();
    EXPECT_TRUE(sim()->tcpConnect("127.0.0.1", std::to_string(server.port()), recorder()));
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(pumpUntil([&] { return !codes.empty(); }));
    EXPECT_EQ(codes, std::vector<int>{0});
}

// Whatever the old connection still had queued (messages, its drop) is never delivered after
// tcpDisConnect, and fn is not called by tcpDisConnect itself.
TEST_F(TcpServiceTest, NothingOfAClosedConnectionArrivesAfterDisconnect) {
    connect(server);
    server.write(cat({kA, kB}));
    server.closePeer();
    auto& q = yr::MainThreadQueue::instance();
    // Waits without draining, for at most about 10 seconds. pumpUntil would deliver the messages
    // here, and the test needs them still queued when it disconnects.
    for (int i = 0; i < 200 && q.pending() == 0; ++i) q.waitFor(50'000);
    ASSERT_GT(q.pending(), 0u);
    sim()->tcpDisConnect();
    EXPECT_EQ(codes, std::vector<int>{0});
    // The predicate never holds, so all 4 rounds run and anything late gets its chance to show up.
    pumpUntil([] { return false; }, 4);
    EXPECT_TRUE(msgs.empty());
    EXPECT_EQ(codes, std::vector<int>{0});
}

TEST_F(TcpServiceTest, ObserverThatDisconnectsStopsTheRestOfTheBatch) {
    // The fixture's own observer for 201 has to go, or kA would be recorded twice. Id 99 is
    // observed again below so that a wrongly delivered kB would be seen.
    center()->removeAllObservers();
    center()->addObserver(201, [this](iBinaryReader& r) {
        msgs.push_back({r.messageId(), r.body()});
        sim()->tcpDisConnect();
    });
    observe(99);
    connect(server);
    server.write(cat({kA, kB, kA}));
    ASSERT_TRUE(pumpUntil([&] { return !msgs.empty(); }));
    EXPECT_TRUE(server.peerClosed());
    pumpUntil([] { return false; }, 4);
    EXPECT_EQ(msgs, std::vector<Msg>{mA});
    EXPECT_EQ(codes, std::vector<int>{0});
}

TEST_F(TcpServiceTest, ReadPastTheBodyIsAProtocolErrorThatDrops) {
    center()->removeAllObservers();
    std::vector<int> ints;
    center()->addObserver(201, [&](iBinaryReader& r) {
        ints.push_back(r.ReadInt());  // the body has 3 bytes
    });
    connect(server);
    server.write(cat({kA, kA}));
    ASSERT_TRUE(pumpUntil([&] { return codes.size() >= 2; }));
    // The overrun gives 0 and ends the connection, so the second kA, though sent in the same
    // write, adds no entry.
    EXPECT_EQ(ints, std::vector<int>{0});  // the second message is not read
    EXPECT_EQ(codes, (std::vector<int>{0, YRGameSimulator::kTcpProtocolError}));
    EXPECT_TRUE(server.peerClosed());
}

TEST_F(TcpServiceTest, NewConnectClosesTheOldOneSilently) {
    testnet::LoopbackServer second;
    connect(server);
    std::vector<int> secondCodes;
    ASSERT_TRUE(sim()->tcpConnect("127.0.0.1", second.port(),
                                  [&](int c) { secondCodes.push_back(c); }));
    // Nothing has been pumped since the second tcpConnect, so the old socket must close without
    // help from the main-thread queue.
    EXPECT_TRUE(server.peerClosed());
    ASSERT_TRUE(second.accept());
    ASSERT_TRUE(pumpUntil([&] { return !secondCodes.empty(); }));
    EXPECT_EQ(secondCodes, std::vector<int>{0});
    EXPECT_EQ(codes, std::vector<int>{0});  // the first fn heard nothing of the close
    second.write(kA);
    ASSERT_TRUE(pumpUntil([&] { return !msgs.empty(); }));
    EXPECT_EQ(msgs, std::vector<Msg>{mA});
}

TEST_F(TcpServiceTest, PrevPackTimeFollowsTheEngineClock) {
    const int64_t t0 = clock.nowMillis();
    connect(server);
    EXPECT_EQ(sim()->getPrevPackTime(), t0);
    // The manual clock moves only when told to, however long pumping takes, so exact times can be
    // expected: 5,000,000 microseconds are 5000 ms.
    clock.advanceMicros(5'000'000);
    server.write(kA);
    ASSERT_TRUE(pumpUntil([&] { return !msgs.empty(); }));
    EXPECT_EQ(sim()->getPrevPackTime(), t0 + 5000);
    clock.advanceMicros(20'000'000);
    EXPECT_EQ(sim()->getPrevPackTime(), t0 + 5000);  // no packet, no change
    sim()->tcpDisConnect();
    connect(server);  // a new connection starts the count again
    // 5 s and 20 s of advances add up to 25000 ms. The new connection takes the current time
    // rather than keeping that of the last packet.
    EXPECT_EQ(sim()->getPrevPackTime(), t0 + 25000);
}

}  // namespace
