#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ui/login/CreateNewRoleView/RoleNameCheck.h"

namespace {

using V = RoleNameVerdict;

TEST(RoleNameCheck, TextsGiveTheirVerdictInTheCheckOrder) {
    const std::vector<std::string> keywords = {"GM", "管理员"};
    struct Case {
        std::string text;
        V verdict;
    };
    const Case cases[] = {
        // Accepted: L = 4 to 8.
        {"甲乙", {}},
        {"林文川", {}},
        {"abcdefgh", {}},
        {"甲12", {}},
        {"Ab12", {}},
        // Length tips.
        {"", {V::Tip, 347}},
        {"甲", {V::Tip, 310}},
        {"abc", {V::Tip, 310}},
        {"甲乙丙丁戊", {V::Tip, 311}},
        {"abcdefghi", {V::Tip, 311}},
        // ASCII other than letters and digits, C0 controls included.
        {"ab cd", {V::Box, 349}},
        {"ab_cd", {V::Box, 349}},
        {"ab.cd", {V::Box, 349}},
        {"甲\x01乙", {V::Box, 349}},
        {"甲\x1f乙", {V::Box, 349}},
        {"甲\x7f乙", {V::Box, 349}},
        // Forbidden symbols.
        {"甲，乙", {V::Box, 349}},
        {"甲·乙", {V::Box, 349}},
        {"甲？乙", {V::Box, 349}},
        // C1 controls and invisible format characters.
        {"甲\xC2\x85乙", {V::Box, 349}},
        {"甲\xC2\x9F乙", {V::Box, 349}},
        {"甲\xE2\x80\x8B乙", {V::Box, 349}},
        {"甲\xE2\x80\x8F乙", {V::Box, 349}},
        {"甲\xE2\x80\xAE乙", {V::Box, 349}},
        {"甲\xE2\x81\xA0乙", {V::Box, 349}},
        {"甲\xEF\xBB\xBF乙", {V::Box, 349}},
        // Neighbours of those ranges stay names.
        {"甲\xC2\xA0乙", {}},
        {"甲\xE2\x80\x8A乙", {}},
        // Unreadable text: a NUL byte, invalid UTF-8.
        {std::string("甲\0乙", 7), {V::Tip, 329}},
        {std::string("\0", 1), {V::Tip, 329}},
        {"甲\xFF乙", {V::Tip, 329}},
        {"甲\xE4\xB8", {V::Tip, 329}},
        {"\xC0\x80甲乙", {V::Tip, 329}},
        {"甲\xED\xA0\x80乙", {V::Tip, 329}},
        {"甲\xF4\x90\x80\x80乙", {V::Tip, 329}},
        {"\x80甲乙", {V::Tip, 329}},
        // A keyword gives the box before the length: 10 bytes, L = 10.
        {"GMabcdefgh", {V::Box, 349}},
        {"管理员甲", {V::Box, 349}},
    };
    for (const auto& c : cases) {
        V got = checkRoleName(c.text, keywords);
        EXPECT_EQ(got.kind, c.verdict.kind) << c.text;
        EXPECT_EQ(got.word, c.verdict.word) << c.text;
    }
}

TEST(RoleNameCheck, KeywordsMatchBytesWithTheDotAsAnyOneByte) {
    struct Case {
        std::string entry, name;
        bool match;
    };
    const Case cases[] = {
        {"a.b", "axb", true},
        {"a.b", "a.b", true},
        {"a.b", "ab", false},
        {"a.b", "zzaxbzz", true},
        {"甲.乙", "甲x乙", true},
        {"甲.乙", "甲乙", false},
        {"甲.乙", "甲丙乙", false},  // a character is three bytes, the dot one
        {"GM", "gm", false},
        {"GM", "xGMx", true},
        {"game master", "game master", true},
        {"game master", "gamemaster", false},
        {"game master", "game_master", false},
        {"a*b", "aab", false},  // no pattern syntax but the dot
        {"a*b", "a*b", true},
        {"[x]", "x", false},
        {"甲", "乙甲丙", true},
        {"", "甲乙", false},
        {"abc", "ab", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isKeyWord(c.name, {c.entry}), c.match) << c.entry << " in " << c.name;
    // The first entry that matches ends the test; no entry, no match.
    EXPECT_TRUE(isKeyWord("甲乙", {"丙", "乙"}));
    EXPECT_FALSE(isKeyWord("甲乙", {}));
}

}  // namespace
