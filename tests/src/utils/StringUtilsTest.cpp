/*
 * Pins text splitting, the rich text builders and the placeholder formatter by their exact output.
 * Blanks left by absent attributes are part of the expected strings, so tidying the markup fails
 * here.
 */
#include <gtest/gtest.h>

#include "src/utils/TextFormat.h"
#include "src/utils/stringUtils.h"

namespace {

using stringUtils::split;
using V = std::vector<std::string>;

TEST(StringUtilsTest, Split) {
    // Every character of seps separates on its own, and empty pieces are dropped: "a&&b&" gives
    // two pieces and "&&" gives none.
    struct Case { const char* text; const char* seps; V want; };
    const Case cases[] = {
        {"a&&b&", "&", {"a", "b"}},
        {"&&", "&", {}},
        {"", "&", {}},
        {"1.2.3.4", ".", {"1", "2", "3", "4"}},
        {"abc", "&", {"abc"}},
        {"ip=1.2.3.4,port=80&serverid=3&", "&,", {"ip=1.2.3.4", "port=80", "serverid=3"}},
        {"base_1_2", "_", {"base", "1", "2"}},
    };
    for (const auto& c : cases) EXPECT_EQ(split(c.text, c.seps), c.want) << c.text;
}

TEST(StringUtilsTest, IsLegal) {
    EXPECT_TRUE(stringUtils::isLegal("a"));
    EXPECT_FALSE(stringUtils::isLegal(""));
    // Only a text that is not empty passes; a number or nil does not.
    EXPECT_FALSE(stringUtils::isLegal(5));
    EXPECT_FALSE(stringUtils::isLegal(yr::Value()));
}

TEST(StringUtilsTest, RichTextBuildersByteForByte) {
    using namespace stringUtils;
    const yr::Value nil;
    EXPECT_EQ(wrapRich("abc", "ffffff", 18), "<font color='#ffffff' size='18'>abc</font>");
    // The blanks around absent attributes stay, so no attributes leave two blanks and a colour
    // alone leaves one before the bracket.
    EXPECT_EQ(wrapRich("abc"), "<font  >abc</font>");
    EXPECT_EQ(wrapRich("abc", nil, "18"), "<font  size='18'>abc</font>");
    EXPECT_EQ(wrapRich("abc", "ff0000"), "<font color='#ff0000' >abc</font>");
    // Nil text gives no result, not an empty tag.
    EXPECT_FALSE(wrapRich(nil, "ffffff", 18));
    EXPECT_EQ(wrapHyperLinkRich("abc", "ffffff", 18, "sendMail", "true"),
              "<font color='#ffffff' size='18'><a data='sendMail' line='true'>abc</a></font>");
    EXPECT_EQ(wrapHyperLinkRich("abc", nil, nil, nil, nil), "<font  ><a  >abc</a></font>");
    EXPECT_FALSE(wrapHyperLinkRich(nil, "ffffff", 18, "d", "true"));
    EXPECT_EQ(wrapHyperImgLinkRich("a.png", 10, 20, "d"),
              "<img image='a.png' width='10' heght='20' data='d' > </img>");
    EXPECT_EQ(wrapHyperImgLinkRich("a.png"), "<img image='a.png' > </img>");
    EXPECT_FALSE(wrapHyperImgLinkRich(nil));
}

TEST(StringUtilsTest, RichTextEscapesOutsideText) {
    using namespace stringUtils;
    // A server text trying to become a link stays text.
    EXPECT_EQ(wrapRich("<a data='x'>go</a> & more", "ffffff", 18),
              "<font color='#ffffff' size='18'>&lt;a data='x'&gt;go&lt;/a&gt; &amp; more</font>");
    // In an attribute the quote is escaped as well. Left alone, it would end data after the x, and
    // the rest would be read as a line attribute of its own. In plain text, as above, quotes stay
    // as they are.
    EXPECT_EQ(wrapHyperLinkRich("t", "ffffff", 18, "x' line='true", "true"),
              "<font color='#ffffff' size='18'><a data='x&apos; line=&apos;true' line='true'>t</a></font>");
}

TEST(TextFormatTest, PlaceholdersOfTheLoginTexts) {
    // %x prints the low 32 bits: -2147483644 + 2^32 = 2147483652, which is 0x80000004, so both
    // error code rows give the same text.
    struct Case { const char* fmt; yr::ValueList args; const char* want; };
    const Case cases[] = {
        {"错误码:%s%x(%s前)", {"0x", 2147483652LL, "D"}, "错误码:0x80000004(D前)"},
        {"错误码:%s%x(%s前)", {"0x", -2147483644, "D"}, "错误码:0x80000004(D前)"},
        {"需要其他的%.2fMB空间", {12.5, 99}, "需要其他的12.50MB空间"},
        {"项目版本:%s", {"1.0.0.1"}, "项目版本:1.0.0.1"},
        {"100%% %d", {7}, "100% 7"},
        {"%n%p%08x tail %", {}, "%n%p%08x tail %"},
        {"missing %s|", {}, "missing |"},
    };
    // Spare arguments are ignored, a missing one prints as nothing, and placeholders the formatter
    // does not know stay as written.
    for (const auto& c : cases) EXPECT_EQ(formatText(c.fmt, c.args), c.want) << c.fmt;
}

}  // namespace
