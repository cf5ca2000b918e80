/*
 * Drives the connection service with a manual clock and a fake native layer, so each delay,
 * timeout and late result happens exactly when a test asks for it. A connect() waits 0.1 s before
 * the native connect, which hands over a result callback; the test calls it with 0 for success and
 * with 1 or 2 for a failure or a drop. What the listener is told collects in `codes`, which the
 * tests compare along with the state and the fake's counters.
 */
#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "src/object/manager/ConnectionService.h"

namespace {

using yr::Director;

// A native TCP service whose results the test delivers by hand.
struct FakeNative {
    struct Connect {
        std::string ip;
        int port;
        std::function<void(int)> fn;
    };
    // Attempts stay here in order with their callbacks, so a test can still deliver a result for
    // an attempt the service has given up.
    std::vector<Connect> connects;
    int disconnects = 0;
    int enables = 0;
    int64_t prevPack = 0;
    // The functions returned hold a pointer to this fake, so it must outlive the service built on
    // them.
    ConnectionService::Native native() {
        return {[this] { ++enables; },
                [this](const std::string& ip, int port, std::function<void(int)> fn) {
                    connects.push_back({ip, port, std::move(fn)});
                },
                [this] { ++disconnects; }, [this] { return prevPack; }};
    }
};

class ConnectionServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance().setClock(&clock);
        svc = std::make_unique<ConnectionService>(fake.native());
        svc->setCallback([this](int code) { codes.push_back(code); });
    }
    // The service is destroyed while the fake and the clock it works with still exist; only then
    // does the director, which outlives the fixture, drop its pointer to the clock.
    void TearDown() override {
        svc.reset();
        Director::getInstance().reset();
        Director::getInstance().setClock(nullptr);
    }
    void advance(double s) { Director::getInstance().advance(s, s); }
    int64_t now() const { return clock.nowMillis(); }
    // Brings the service to Connected: 0.1 s makes the native connect due and result 0 completes
    // it. The newest attempt is used because earlier connections leave theirs in the list, and
    // `codes` is emptied so that a test sees only what follows.
    void connectUp() {
        ASSERT_TRUE(svc->connect("10.0.0.1", 7001));
        advance(0.1);
        ASSERT_FALSE(fake.connects.empty());
        fake.connects.back().fn(0);
        ASSERT_EQ(svc->getState(), ConnectState::Connected);
        codes.clear();
    }

    yr::ManualClock clock;
    FakeNative fake;
    std::unique_ptr<ConnectionService> svc;
    std::vector<int> codes;
};

TEST_F(ConnectionServiceTest, CreationEnablesTheNativeServiceAndStartsIdle) {
    EXPECT_EQ(fake.enables, 1);
    EXPECT_EQ(svc->getState(), ConnectState::Idle);
    EXPECT_EQ(svc->getIp(), "");
    EXPECT_EQ(svc->getPort(), 0);
}

TEST_F(ConnectionServiceTest, SecondConnectWithinTheDelayIsRefusedAndOneNativeConnectIsMade) {
    EXPECT_TRUE(svc->connect("10.0.0.1", "7001"));
    advance(0.05);
    EXPECT_FALSE(svc->connect("10.0.0.2", 7002));
    EXPECT_TRUE(fake.connects.empty());  // never inside the caller's call
    // 0.05 + 0.05 s completes the delay of the first call. The refused call must leave neither its
    // address nor a second timer behind, which the further second below confirms.
    advance(0.05);
    ASSERT_EQ(fake.connects.size(), 1u);
    EXPECT_EQ(fake.connects[0].ip, "10.0.0.1");
    EXPECT_EQ(fake.connects[0].port, 7001);
    advance(1);
    EXPECT_EQ(fake.connects.size(), 1u);
    EXPECT_EQ(svc->getState(), ConnectState::Connecting);
}

TEST_F(ConnectionServiceTest, AddressesThatAreNotUsableAreRefused) {
    struct Case {
        yr::Value ip, port;
    };
    // Each entry breaks one rule: the ip must be non-empty text, and the port a whole number from
    // 1 to 65535, given as a number or as digits. A refusal leaves the state Idle, so one service
    // can take all the cases in turn.
    std::vector<Case> bad;
    bad.push_back({yr::Value(), yr::Value(7000)});
    for (const char* port : {"70a", "", "123456"}) bad.push_back({yr::Value("h"), yr::Value(port)});
    for (double port : {0.0, 65536.0, 7000.5}) bad.push_back({yr::Value("h"), yr::Value(port)});
    for (int port : {0, 65536, -1}) bad.push_back({yr::Value("h"), yr::Value(port)});
    bad.push_back({yr::Value(""), yr::Value(7000)});
    bad.push_back({yr::Value("h"), yr::Value()});
    bad.push_back({yr::Value(12), yr::Value(7000)});
    for (const auto& c : bad) {
        EXPECT_FALSE(svc->connect(c.ip, c.port)) << c.ip.toString() << ":" << c.port.toString();
        EXPECT_EQ(svc->getState(), ConnectState::Idle);
    }
    EXPECT_TRUE(svc->connect("h", "65535"));
}

TEST_F(ConnectionServiceTest, TimeoutFallsDueAtTenSecondsExactly) {
    ASSERT_TRUE(svc->connect("10.0.0.1", 7001));
    // The ten seconds run from connect(), not from the native connect that follows it: 9.99 + 0.01
    // s is enough, where a limit started 0.1 s later would not be due yet.
    advance(9.99);
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(svc->getState(), ConnectState::Connecting);
    advance(0.01);
    EXPECT_EQ(codes, std::vector<int>{ConnectState::Timeout});
    // Timeout is only a code for the listener; the state left behind is Disconnect, and the native
    // link is closed as well.
    EXPECT_EQ(svc->getState(), ConnectState::Disconnect);
    EXPECT_EQ(fake.disconnects, 1);
    // The closed attempt's late success changes nothing.
    fake.connects[0].fn(0);
    EXPECT_EQ(svc->getState(), ConnectState::Disconnect);
    EXPECT_EQ(codes, std::vector<int>{ConnectState::Timeout});
}

TEST_F(ConnectionServiceTest, ResultsAfterASilentDisconnectAreDropped) {
    ASSERT_TRUE(svc->connect("10.0.0.1", 7001));
    advance(0.1);
    // Closing this way tells the listener nothing and ends the attempt, so neither a success nor a
    // drop reported through its callback may count afterwards.
    svc->slientDisConnect();
    fake.connects[0].fn(0);
    fake.connects[0].fn(2);
    EXPECT_EQ(svc->getState(), ConnectState::Disconnect);
    EXPECT_TRUE(codes.empty());
}

TEST_F(ConnectionServiceTest, FailuresAreToldOnceAndStopTheTimeout) {
    ASSERT_TRUE(svc->connect("10.0.0.1", 7001));
    advance(0.1);
    fake.connects[0].fn(1);
    fake.connects[0].fn(1);
    EXPECT_EQ(codes, std::vector<int>{ConnectState::Disconnect});
    // Well past the ten-second limit: a timeout still running after the failure would add a second
    // code here.
    advance(20);
    EXPECT_EQ(codes, std::vector<int>{ConnectState::Disconnect});
}

TEST_F(ConnectionServiceTest, ReconnectInsideTheListenersDisconnect) {
    connectUp();
    bool reconnected = false;
    // The listener reconnects from inside its own callback, so the service must have finished
    // closing before it calls out, or reConnect() would be refused. The flag keeps a later
    // Disconnect from starting another round.
    svc->setCallback([&](int code) {
        codes.push_back(code);
        if (code == ConnectState::Disconnect && !reconnected) reconnected = svc->reConnect();
    });
    fake.connects[0].fn(2);  // the link drops
    EXPECT_TRUE(reconnected);
    EXPECT_EQ(svc->getState(), ConnectState::Connecting);
    // A late drop of the old link cannot cancel the reconnect under way.
    fake.connects[0].fn(2);
    EXPECT_EQ(svc->getState(), ConnectState::Connecting);
    advance(0.1);
    ASSERT_EQ(fake.connects.size(), 2u);
    EXPECT_EQ(fake.connects[1].ip, "10.0.0.1");
    EXPECT_EQ(fake.connects[1].port, 7001);
    fake.connects[0].fn(0);  // the old attempt again: dropped
    EXPECT_EQ(svc->getState(), ConnectState::Connecting);
    fake.connects[1].fn(0);
    EXPECT_EQ(svc->getState(), ConnectState::Connected);
    EXPECT_EQ(codes, (std::vector<int>{ConnectState::Disconnect, ConnectState::Connected}));
}

TEST_F(ConnectionServiceTest, ReconnectWithoutANativeConnectDoesNothing) {
    ASSERT_TRUE(svc->connect("10.0.0.1", 7001));
    svc->slientDisConnect();  // within the first 0.1 s: no native connect
    // An earlier connect() is not enough for reConnect(): this attempt was closed before its
    // native connect, so there is nothing to repeat.
    EXPECT_FALSE(svc->reConnect());
    advance(1);
    EXPECT_TRUE(fake.connects.empty());
}

TEST_F(ConnectionServiceTest, DisconnectOnRequestTellsOnlyWhileUnderWayOrUp) {
    svc->disConnect();
    EXPECT_TRUE(codes.empty());
    svc->slientDisConnect();  // in Idle: the native disconnect runs
    EXPECT_EQ(fake.disconnects, 1);
    EXPECT_EQ(svc->getState(), ConnectState::Disconnect);
    // The state is Disconnect by now, and as in Idle there is no link to report as lost.
    svc->disConnect();
    EXPECT_TRUE(codes.empty());
    connectUp();
    svc->disConnect();
    EXPECT_EQ(codes, std::vector<int>{ConnectState::Disconnect});
}

TEST_F(ConnectionServiceTest, WatchdogClosesAtFifteenSecondsOfSilence) {
    struct Case {
        int64_t silenceAtTick15;
        bool closedAtTick15;
    } cases[] = {{14999, false}, {15000, true}};
    for (const auto& c : cases) {
        connectUp();
        const int64_t start = now();
        // Places the last packet so that the silence 15 s from now is exactly the case's value.
        // For 14999 it lies at start + 1 ms, so the check at 15 s passes and the one at 16 s
        // closes; for 15000 it lies at start and the check at 15 s closes.
        fake.prevPack = start + 15000 - c.silenceAtTick15;
        svc->startPackageSchedule();
        svc->startPackageSchedule();  // the running watchdog goes on, no second one
        advance(14);
        EXPECT_TRUE(codes.empty());
        advance(1);
        EXPECT_EQ(now() - fake.prevPack, c.silenceAtTick15);
        EXPECT_EQ(codes.size(), c.closedAtTick15 ? 1u : 0u) << c.silenceAtTick15;
        advance(1);
        EXPECT_EQ(codes, std::vector<int>{ConnectState::Disconnect});
        // The watchdog stopped with the disconnect.
        advance(30);
        EXPECT_EQ(codes.size(), 1u);
        codes.clear();
    }
}

TEST_F(ConnectionServiceTest, WatchdogCountsSilenceFromTheLatestConnect) {
    fake.prevPack = now();
    // The last packet is now over 60 s old when the link comes up. Measured from it, the first
    // check would close the new connection; measured from the connect, the close comes after 1 +
    // 14 s.
    advance(60);  // a long silence before this connection
    connectUp();
    svc->startPackageSchedule();
    advance(1);
    EXPECT_TRUE(codes.empty());
    advance(14);
    EXPECT_EQ(codes, std::vector<int>{ConnectState::Disconnect});
}

TEST_F(ConnectionServiceTest, NotifyPassesOnlyNumbers) {
    // Nil and the text "2" are both dropped: text is not converted, even when it reads as a
    // number.
    svc->notifyNetworkEvent(yr::Value());
    svc->notifyNetworkEvent("2");
    svc->notifyNetworkEvent(5);
    EXPECT_EQ(codes, std::vector<int>{5});
}

TEST_F(ConnectionServiceTest, DestroyedServiceIgnoresLateNativeResults) {
    ASSERT_TRUE(svc->connect("10.0.0.1", 7001));
    advance(0.1);
    // The callback is copied out because it is called after the service is gone. The 20 s that
    // follow also give any timer left behind the chance to fire.
    auto fn = fake.connects[0].fn;
    svc.reset();
    fn(0);  // must not touch the destroyed service
    advance(20);
    EXPECT_TRUE(codes.empty());
}

}  // namespace
