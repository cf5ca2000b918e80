/*
 * Posts hand-built messages to the shared priority notification center and checks which observers
 * run, in what order and on what data. Observers append to the fixture's log, so one vector
 * comparison covers both the calls and their order. The center outlives each test, so TearDown
 * removes the observers, whose lambdas refer to the finished test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/native/YRPriorityNotificationCenter.h"

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    void TearDown() override { c->removeAllObservers(); }
    YRPriorityNotificationCenter* c =
        YRPriorityNotificationCenter::sharedPriorityNotificationCenter();
    std::vector<std::string> log;
};

TEST_F(NotificationCenterTest, EveryObserverOfTheIdReadsTheWholeBody) {
    c->addObserver(5, [&](iBinaryReader& r) { log.push_back("a" + std::to_string(r.ReadShort())); });
    c->addObserver(6, [&](iBinaryReader&) { log.push_back("other id"); });
    c->addObserver(5, [&](iBinaryReader& r) {
        r.ReadInt();  // overruns; the next observer still starts clean
        log.push_back(r.failed() ? "b failed" : "b");
    });
    c->addObserver(5, [&](iBinaryReader& r) { log.push_back("c" + std::to_string(r.ReadShort())); });
    iBinaryReader r(5, {0, 42});
    bool overran = false;
    // Bytes 0, 42 read as the short 0 * 256 + 42 = 42 for a and again for c, after b's overrun.
    // The observer that failed still counts among the 3.
    EXPECT_EQ(c->postMessage(r, &overran), 3u);
    EXPECT_TRUE(overran);
    EXPECT_EQ(log, (std::vector<std::string>{"a42", "b failed", "c42"}));
    iBinaryReader none(7, {});
    EXPECT_EQ(c->postMessage(none), 0u);
}

TEST_F(NotificationCenterTest, BindingsChangedByAnObserverApplyAtOnce) {
    YRPriorityNotificationCenter::ObserverHandle second = 0;
    c->addObserver(5, [&](iBinaryReader&) {
        log.push_back("first");
        c->removeObserver(second, 5);  // not called for this message either
        c->addObserver(5, [&](iBinaryReader&) { log.push_back("added"); });
    });
    second = c->addObserver(5, [&](iBinaryReader&) { log.push_back("second"); });
    iBinaryReader r(5, {});
    c->postMessage(r);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    log.clear();
    c->removeObserver(999, 5);  // unknown handle: nothing happens
    c->postMessage(r);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
    // Each post adds one observer: 2 bound after the first post, 3 after the second. The newest is
    // counted but not logged, as it runs only from the next post on.
    EXPECT_EQ(c->observerCount(5), 3u);
}

}  // namespace
