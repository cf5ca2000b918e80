#include <gtest/gtest.h>

#include "platform/engine/LogEscape.h"

namespace {

TEST(LogEscape, ControlBytesAndBackslashBecomeEscapesOtherBytesStay) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain name.vdx", "plain name.vdx"},
        {"a\nb\r\tc", "a\\nb\\r\\tc"},
        {"x\\n", "x\\\\n"},  // a backslash already there cannot fake an escape
        {std::string("\0\x1b[2J\x7f", 6), "\\x00\\x1B[2J\\x7F"},
        {"服务器", "服务器"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(yr::logEscape(in), want) << want;
}

}  // namespace
