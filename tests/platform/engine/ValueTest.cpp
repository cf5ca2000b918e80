/*
 * Checks how Value turns reals into integers at and beyond the int64 range, and how its tables and
 * lists are read, printed and compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Value.h"

namespace {

using yr::Value;

// Reals that a server or a bridge reply may send where a whole number is read.
TEST(Value, RealsReadAsIntegersSaturateAndNaNGivesTheFallback) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        int64_t want;
    } cases[] = {
        {3.7, 3},
        {-3.7, -3},
        {std::nan(""), -1},
        {inf, kMax},
        {-inf, kMin},
        {9223372036854775808.0, kMax},   // 2^63
        {-9223372036854775808.0, kMin},  // -2^63 fits
        {1e300, kMax},
        {-1e300, kMin},
        {9223372036854774784.0, 9223372036854774784},  // the greatest double below 2^63
    };
    // kMax has no exact double, since 2^63 - 1 rounds up to 2^63, so that input must saturate. Of
    // the wanted results only NaN's equals the fallback -1.
    for (const auto& c : cases) EXPECT_EQ(Value(c.in).asInt(-1), c.want) << c.in;
}

TEST(Value, TablesKeepTheirKeysAndCompareByContent) {
    Value t(Value::Table{{"a", 1}, {"b", Value(Value::List{Value("x"), Value(2.5)})}});
    ASSERT_TRUE(t.isTable());
    EXPECT_FALSE(t.isList());
    EXPECT_EQ(t.asTable().at("b").asList().at(0).asString(), "x");
    EXPECT_EQ(t.toString(), "{a=1, b={x, 2.5}}");
    // The integer 1 and the real 1.0 compare equal, also inside a table.
    EXPECT_EQ(t,
              Value(Value::Table{{"a", 1.0}, {"b", Value(Value::List{Value("x"), Value(2.5)})}}));
    EXPECT_FALSE(t == Value(Value::Table{{"a", 1}}));
    // Both are empty, yet a table and a list stay different kinds.
    EXPECT_FALSE(Value(Value::Table{}) == Value(Value::List{}));
    // Reading a number as a table gives an empty table.
    EXPECT_TRUE(Value(1).asTable().empty());
}

}  // namespace
