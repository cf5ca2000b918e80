#include "platform/engine/StartupGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace yr {
namespace {

using namespace std::chrono_literals;

TEST(StartupGateTest, AClosedGateHoldsItsWaiterUntilOpenedOrCancelled) {
    EXPECT_TRUE(StartupGate::isOpen());
    EXPECT_TRUE(StartupGate::waitOpen(0ms, [] { return false; }));

    StartupGate::close();
    EXPECT_FALSE(StartupGate::waitOpen(0ms, [] { return false; }));
    std::atomic<bool> cancelled{false};
    std::atomic<int> result{-1};
    std::thread waiter(
        [&] { result = StartupGate::waitOpen(60s, [&] { return cancelled.load(); }); });
    cancelled = true;
    StartupGate::wake();
    waiter.join();
    EXPECT_EQ(result, 0);

    cancelled = false;
    result = -1;
    std::thread opened([&] { result = StartupGate::waitOpen(60s, [] { return false; }); });
    StartupGate::open();
    opened.join();
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(StartupGate::isOpen());
}

}  // namespace
}  // namespace yr
