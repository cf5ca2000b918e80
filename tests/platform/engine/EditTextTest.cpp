#include <gtest/gtest.h>

#include "platform/engine/EditText.h"

namespace yr {
namespace {

TEST(EditTextTest, MaxLengthCountsCharactersNotBytes) {
    EditText t;
    t.setMaxLength(4);
    EXPECT_TRUE(t.insert("中文"));
    EXPECT_TRUE(t.insert("ab测试"));  // only "ab" fits
    EXPECT_EQ(t.text(), "中文ab");
    EXPECT_EQ(t.length(), 4u);
    EXPECT_FALSE(t.insert("x"));
    EXPECT_TRUE(t.deleteBackward());
    EXPECT_TRUE(t.deleteBackward());
    EXPECT_TRUE(t.insert("测试一"));
    EXPECT_EQ(t.text(), "中文测试");  // a CJK character is removed whole, never a byte of it
    t.setMaxLength(2);                // lowering the limit cuts the text
    EXPECT_EQ(t.text(), "中文");
    t.setMaxLength(0);
    EXPECT_TRUE(t.insert("😀 long text beyond any limit"));
    EXPECT_EQ(t.length(), 2u + 1 + 27);
}

TEST(EditTextTest, PasswordShowsOneDotPerCharacter) {
    EditText t;
    t.setPassword(true);
    t.set("pä中");
    EXPECT_EQ(t.text(), "pä中");
    EXPECT_EQ(t.display(), std::string(EditText::kDot) + EditText::kDot + EditText::kDot);
    t.setPassword(false);
    EXPECT_EQ(t.display(), "pä中");
}

TEST(EditTextTest, InputIsFilteredToValidOneLineText) {
    struct Case {
        EditBoxInputMode mode;
        const char* typed;
        const char* kept;
    } cases[] = {
        {EditBoxInputMode::SingleLine,
         "a\nb\tc\x7f"
         "d",
         "abcd"},
        {EditBoxInputMode::Any, "x\xff\xc0\xafy\xe4\xb8", "xy"},  // invalid and cut UTF-8
        {EditBoxInputMode::Any, "\xed\xa0\x80ok", "ok"},          // a surrogate
        {EditBoxInputMode::Numeric, "12a-3.4", "1234"},
        {EditBoxInputMode::Decimal, "-1.5e", "-1.5"},
        {EditBoxInputMode::PhoneNumber, "+86 (10) x", "+86 (10) "},
    };
    for (auto& c : cases) {
        EditText t;
        t.setInputMode(c.mode);
        t.insert(c.typed);
        EXPECT_EQ(t.text(), c.kept) << c.typed;
    }
    EditText t;
    t.setInputMode(EditBoxInputMode::Numeric);
    t.set("-12\n");  // text set by code keeps its sign; only typing is filtered
    EXPECT_EQ(t.text(), "-12");
    t.set("");
    EXPECT_FALSE(t.deleteBackward());
    EXPECT_TRUE(t.set("abc"));
    EXPECT_FALSE(t.set("abc"));
    EXPECT_EQ(utf8Length("a中😀"), 3u);
}

}  // namespace
}  // namespace yr
