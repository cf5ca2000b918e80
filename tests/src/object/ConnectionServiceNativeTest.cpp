/*
 * Takes one connection through the real native TCP service and back down again. The fixture's
 * manual clock moves only through advance(), while socket results arrive in their own time, so
 * timed steps advance the clock and network steps pump until the listener has been given a code.
 */
#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/YRGameSimulator.h"
#include "src/object/manager/ConnectionService.h"
#include "tests/platform/native/LoopbackServer.h"

namespace {

// The connection service on the real native TCP service and a loopback game server.
class ConnectionServiceNativeTest : public ::testing::Test {
protected:
    void SetUp() override { yr::Director::getInstance().setClock(&clock); }
    // The service goes first, so the shutdown and the drained queue find no listener. The director
    // outlives the fixture and must let go of `clock` before that member is destroyed.
    void TearDown() override {
        svc.reset();
        YRGameSimulator::sharedGameSimulator()->shutdown();
        yr::MainThreadQueue::instance().drain();
        yr::Director::getInstance().reset();
        yr::Director::getInstance().setClock(nullptr);
    }
    yr::ManualClock clock;
    testnet::LoopbackServer server;
    std::unique_ptr<ConnectionService> svc = std::make_unique<ConnectionService>();
    std::vector<int> codes;
};

TEST_F(ConnectionServiceNativeTest, ConnectsAfterTheDelayAndReportsTheServersDrop) {
    EXPECT_TRUE(YRGameSimulator::sharedGameSimulator()->isTcpCommServiceEnabled());
    svc->setCallback([&](int code) { codes.push_back(code); });
    ASSERT_TRUE(svc->connect("127.0.0.1", server.port()));
    // The native connect falls due 0.1 s after connect(); without this step the server would have
    // nothing to accept.
    yr::Director::getInstance().advance(0.1, 0.1);
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(testnet::pumpUntil([&] { return !codes.empty(); }));
    EXPECT_EQ(codes, std::vector<int>{ConnectState::Connected});
    EXPECT_EQ(svc->getIp(), "127.0.0.1");
    EXPECT_EQ(svc->getPort(), server.port());

    server.closePeer();
    ASSERT_TRUE(testnet::pumpUntil([&] { return codes.size() >= 2; }));
    EXPECT_EQ(codes, (std::vector<int>{ConnectState::Connected, ConnectState::Disconnect}));
    EXPECT_EQ(svc->getState(), ConnectState::Disconnect);
}

}  // namespace
