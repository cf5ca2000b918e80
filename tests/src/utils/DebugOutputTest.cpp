/*
 * Pins the exact text of the debug printers, down to blanks, tabs and line breaks. The formatters
 * are compared directly, while the calls that print run under a yr::LogCapture, so a change in
 * layout or in the number of log entries fails here.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "src/LoginGameDef.h"
#include "src/common/XDebug.h"
#include "src/utils/DebugUtil.h"
#include "src/utils/helper.h"

namespace {

TEST(DebugOutputTest, XdebugSkipsMissingValues) {
    const yr::Value nil;
    EXPECT_EQ(xdebugLine("TAG", {}), "[TAG]");
    // The nil leaves no gap: the text is the same as for "a" and 3 alone, with two blanks before
    // each value.
    EXPECT_EQ(xdebugLine("TAG", {"a", nil, 3}), "[TAG]  a  3");
    EXPECT_EQ(xdebugLine("T", {true, 1.5, nil}), "[T]  true  1.5");
    yr::LogCapture log;
    XDEBUG("ERROR", "addChild nil!!!");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[ERROR]  addChild nil!!!"});
}

TEST(DebugOutputTest, PrintRByteForByte) {
    EXPECT_EQ(print_r_text(std::map<std::string, yr::Value>{{"a", 1}}, "T"), "T = \n{\n    a = 1,\n},\n");
    EXPECT_EQ(print_r_text(yr::Value::List{}), "\n{\n},\n");
    // Lists are numbered from 1, and an empty inner list still gets its pair of braces.
    EXPECT_EQ(print_r_text(std::map<std::string, yr::Value>{{"k", yr::Value::List{"x", yr::Value::List{}}}}),
              "\n{\n    k = \n    {\n        1 = x,\n        2 = \n        {\n        },\n    },\n},\n");
    yr::LogCapture log;
    print_r(yr::Value());
    print_r(false);
    EXPECT_TRUE(log.lines().empty());
    print_r(5);  // "table:" and the value through the script runtime's print
    print_r(yr::Value(yr::Value::List{1}), "L");
    dump(yr::Value(yr::Value::List{1}), "L");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"table:\t5", "L = \n{\n    1 = 1,\n},\n",
                                                     "L = \n{\n    1 = 1,\n},\n"}));
}

TEST(DebugOutputTest, IprintLogsOneEntryThenDumpsTables) {
    yr::LogCapture log;
    iprint({"a", yr::Value(), yr::Value::List{7}});
    // Asserted, since the indexing below needs both entries to exist.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "a nil table ");
    EXPECT_EQ(log.lines()[1], "\n{\n    1 = 7,\n},\n");
}

TEST(DebugOutputTest, DebugPrintOnlyInDebugMode) {
    yr::LogCapture log;
    DebugUtil::debugPrint("hidden");
    DebugUtil::isDebugMode = true;
    DebugUtil::debugPrint("shown");
    // The flag outlives this test, so it goes back to false for the tests that follow.
    DebugUtil::isDebugMode = false;
    EXPECT_EQ(log.lines(), std::vector<std::string>{"shown"});
}

}  // namespace
