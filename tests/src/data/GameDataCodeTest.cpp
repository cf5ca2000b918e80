#include <gtest/gtest.h>

#include "src/data/GameDataCode.h"

namespace {

TEST(GameDataCode, ErrorCodesFindTheirTextsThroughTheResultCode) {
    struct Case {
        int32_t errCode;
        const char* text;  // nullptr: no row
    } cases[] = {
        {-2147483644, "昵称太短，昵称取2-4中文字符，4-8英文字符，区分大小写"},  // 0x80000004
        {-2147483640, "找不到角色"},                                            // 0x80000008
        {-2147480839, "购买失败：非 绑定元宝不足"},                             // 0x80000AF9
        {-2147483636, nullptr},                                                 // 0x8000000C
        {-2147483243, nullptr},                                                 // 0x80000195
        {0, nullptr},  // success: 2^32, no row, no tip
        {1, nullptr},
    };
    for (const auto& c : cases) {
        auto t = GameData::Code.text(GameData::resultCodeOf(c.errCode));
        if (c.text)
            EXPECT_EQ(t, std::optional<std::string_view>(c.text)) << c.errCode;
        else
            EXPECT_FALSE(t) << c.errCode;
    }
    EXPECT_EQ(GameData::resultCodeOf(0), 4294967296u);
    EXPECT_EQ(GameData::resultCodeOf(1), 0x100000001u);
}

TEST(GameDataCode, TableRowsAndSharedTexts) {
    EXPECT_EQ(GameData::Code.size(), 156u);
    EXPECT_EQ(GameData::Code.text(0x0), std::optional<std::string_view>("成功"));
    EXPECT_EQ(GameData::Code.text(0x12D), std::optional<std::string_view>("技能使用成功"));
    EXPECT_EQ(GameData::Code.text(0x80000548), GameData::Code.text(0x8000032A));
    EXPECT_EQ(GameData::Code.text(0x800003EE), GameData::Code.text(0x800008FF));
    EXPECT_EQ(GameData::Code.text(0x8000044E), GameData::Code.text(0x80000450));
    EXPECT_FALSE(GameData::Code.find(0x80000004)->ours);
    // A row without the game's own text carries a neutral one, marked as ours.
    const auto* skill = GameData::Code.find(0x8000012D);
    ASSERT_NE(skill, nullptr);
    EXPECT_TRUE(skill->ours);
    EXPECT_EQ(skill->text, "技能操作失败");
    // Every key of each run is present, nothing around the runs.
    EXPECT_NE(GameData::Code.find(0x800009D7), nullptr);
    EXPECT_EQ(GameData::Code.find(0x800009D8), nullptr);
    EXPECT_EQ(GameData::Code.find(0x80000C82), nullptr);
}

}  // namespace
