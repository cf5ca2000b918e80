/*
 * Publishes the action event ids to a fresh script runtime and checks a sample of them from a
 * script.
 */
#include <gtest/gtest.h>

#include "platform/script/ScriptHost.h"
#include "src/actionEvent/ActionEventsScript.h"

namespace {

TEST(ActionEventsScript, ScriptsSeeTheSameIdsAndSegments) {
    auto& host = yr::ScriptHost::instance();
    host.reset();
    // Has to follow the reset, which would discard the published globals.
    publishActionEvents();
    ASSERT_TRUE(host.runString(R"(
        ok = ActionEvents.G2C_Result == 99
          and ActionEvents.C2G_Charactor_Reg == 204
          and ActionEvents.C2G_Mount_Ride > 1100 and ActionEvents.C2G_Mount_Ride < 1199
          and Mount_Message_Begin == 1100 and Achieve_Message_End == 2499
          and Auction_Message_Begin == 4000 and Auction_Message_End == nil
    )"));
    EXPECT_EQ(host.getGlobal("ok"), yr::Value(true));
    host.reset();
}

}  // namespace
