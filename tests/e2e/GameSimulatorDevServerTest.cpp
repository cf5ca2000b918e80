// The client's TCP service and notification centre against the devserver's game server: one
// framing, one message table on both sides.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "DevServerHarness.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/YRGameSimulator.h"
#include "platform/native/YRPriorityNotificationCenter.h"
#include "protocol/MessageIds.h"

using protocol::ActionEvents;

namespace {

// Drains the main-thread queue until `done` holds (or 20 s pass), without a fixed sleep.
template <class Pred>
bool pumpUntil(Pred done) {
    // The steady clock keeps the limit at 20 s even if the system time is changed during the wait.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < until) {
        yr::MainThreadQueue::instance().waitFor(100000);
        yr::MainThreadQueue::instance().drain();
    }
    // Evaluated once more after the loop, so a condition met by the last drain counts even when
    // the deadline has just passed.
    return done();
}

TEST(GameSimulatorDevServer, AuthenticatesCreatesAndListsThroughTheClientTcpService) {
    e2e::DevServerProcess server;
    auto bridge = nlohmann::json::parse(
        e2e::http(server.url("/bridge/auth?uid=carol&userName=carol&sign=DEVS&tstamp=0"
                             "&gameKey=yrlogin&serverId=1"),
                  true)
            .body);
    ASSERT_EQ(bridge["code"], 0);

    auto* center = YRPriorityNotificationCenter::sharedPriorityNotificationCenter();
    // The centre is shared by the whole process, so observers left by an earlier test would
    // otherwise still hear this one's messages.
    center->removeAllObservers();
    std::vector<std::pair<int, int32_t>> results;
    std::vector<std::string> listed;
    std::string entered;
    center->addObserver(ActionEvents::G2C_Result, [&](iBinaryReader& r) {
        // ReadShort gives a signed value. Going through uint16_t keeps a high id positive: 0x8001
        // is read as -32767 and becomes 32769.
        int id = static_cast<uint16_t>(StreamDataAdapter::ReadShort(r));
        results.emplace_back(id, StreamDataAdapter::ReadInt(r));
    });
    center->addObserver(ActionEvents::G2C_Charactor_Get, [&](iBinaryReader& r) {
        // A one-byte count, then per role two strings, a short and two chars. Only the second
        // string is kept, but the rest must be read too, or the next role would start in the wrong
        // place.
        int n = StreamDataAdapter::ReadChar(r);
        for (int i = 0; i < n; ++i) {
            StreamDataAdapter::ReadStr(r);
            listed.push_back(StreamDataAdapter::ReadStr(r));
            r.ReadShort();
            r.ReadChar();
            r.ReadChar();
        }
    });
    center->addObserver(ActionEvents::G2C_Charactor_Login,
                        [&](iBinaryReader& r) { entered = StreamDataAdapter::ReadStr(r); });

    auto* sim = YRGameSimulator::sharedGameSimulator();
    sim->enableTcpCommService();
    std::vector<int> codes;
    // The same callback reports the connect result and later a drop, so the codes are collected in
    // order rather than kept as one value.
    sim->tcpConnect("127.0.0.1", server.tcpPort(), [&](int code) { codes.push_back(code); });
    ASSERT_TRUE(pumpUntil([&] { return !codes.empty(); }));
    ASSERT_EQ(codes[0], YRGameSimulator::kTcpConnected);

    // The fields carry no names, so the order and width of these writes are the format. The
    // identity, name, timestamp and sign are the bridge's own answer, passed on unchanged.
    BinaryWriter auth = sim->getBinaryWriter(ActionEvents::C2G_User_Auth);
    auth.WriteString(bridge["identityId"].get<std::string>());
    auth.WriteString(bridge["userName"].get<std::string>());
    auth.WriteLLong(bridge["tstamp"].get<int64_t>());
    auth.WriteString(bridge["sign"].get<std::string>());
    auth.WriteString("device");
    auth.WriteInt(1001);
    auth.WriteInt(1);
    ASSERT_TRUE(sim->send(auth));
    BinaryWriter create = sim->getBinaryWriter(ActionEvents::C2G_Charactor_Reg);
    create.WriteChar(1);
    create.WriteChar(3);
    create.WriteString("道长");
    ASSERT_TRUE(sim->send(create));
    // The three requests go out without waiting for replies. The list is asked for last, so it
    // holds the new role and its arrival ends the wait for all three.
    ASSERT_TRUE(sim->send(sim->getBinaryWriter(ActionEvents::C2G_Charactor_Get)));
    ASSERT_TRUE(pumpUntil([&] { return !listed.empty(); }));

    EXPECT_EQ(results, (std::vector<std::pair<int, int32_t>>{{ActionEvents::C2G_User_Auth, 1}}));
    EXPECT_FALSE(entered.empty()) << "the created role entered";
    EXPECT_EQ(listed, (std::vector<std::string>{"道长"}));
    EXPECT_EQ(codes.size(), 1u) << "no drop";

    // The server going away reaches the client as a drop.
    server.stop();
    // The drop adds a second code to the one from the connect.
    EXPECT_TRUE(pumpUntil([&] { return codes.size() == 2; }));
    EXPECT_NE(codes.back(), YRGameSimulator::kTcpConnected);
    sim->tcpDisConnect();
    sim->shutdown();
    center->removeAllObservers();
}

}  // namespace
