/*
 * Feeds markup to parseRichText and checks the segments that come back. Two tables pair an input
 * with the one-line form that describe gives its segments, so text, style and the split between
 * segments are compared as a single string. A last test feeds random input and checks only that no
 * segment comes out empty.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "platform/native/RichText.h"

namespace yr {
namespace {

// One line per segment: text, then the style that differs from the defaults.
std::string describe(const std::vector<RichSegment>& segs) {
    // A style appears only when the segment carries it, so 'abc' without a suffix means that no
    // colour, size or link was set, not that defaults were printed.
    std::string out;
    for (const auto& s : segs) {
        if (!out.empty()) out += " | ";
        if (!s.image.empty()) {
            out += "img:" + s.image + ":" + std::to_string(int(s.imageWidth)) + "x" +
                   std::to_string(int(s.imageHeight));
        } else {
            out += "'" + s.text + "'";
        }
        if (s.color) {
            char buf[16];
            std::snprintf(buf, sizeof buf, " #%02x%02x%02x", s.color->r, s.color->g, s.color->b);
            out += buf;
        }
        if (s.size) out += " s" + std::to_string(int(*s.size));
        if (s.isLink) out += " link(" + s.data + (s.underline ? ",u)" : ")");
    }
    return out;
}

TEST(RichTextTest, ParsesTheBuildersFormsAndEscapes) {
    // Neighbours of equal style merge, so two size 20 runs give one 'ab'. An image without sizes
    // is 0x0, and one with an empty name gives no segment. The height is read from the attribute
    // spelled heght. Unknown or unterminated entities stay as typed.
    const std::pair<const char*, const char*> cases[] = {
        {"<font color='#ffffff' size='18'>abc</font>", "'abc' #ffffff s18"},
        // the builders' forms without colour or without size
        {"<font  size='18'>abc</font>", "'abc' s18"},
        {"<font color='#00ff00' >abc</font>", "'abc' #00ff00"},
        {"<font  >abc</font>", "'abc'"},
        {"<font color='#ffffff' size='18'><a data='sendMail' line='true'>mail us</a></font>",
         "'mail us' #ffffff s18 link(sendMail,u)"},
        {"<font color='#ff0000'>x<a data='d' line='false'>y</a>z</font>w",
         "'x' #ff0000 | 'y' #ff0000 link(d) | 'z' #ff0000 | 'w'"},
        {"<font size='20'>a</font><font size='20'>b</font>", "'ab' s20"},
        {"<img image='icon.png' width='30' heght='20' data='go' > </img>after",
         "img:icon.png:30x20 link(go) | 'after'"},
        {"<img image='i.png' /><img image='' > </img>", "img:i.png:0x0"},
        // escaped texts never turn into markup; values decode too
        {"<font color='#ffffff'>&lt;a data='x'&gt;hi&lt;/a&gt; &amp;&amp; it&apos;s</font>",
         "'<a data='x'>hi</a> && it's' #ffffff"},
        {"<a data='it&apos;s &amp; more'>t</a>", "'t' link(it's & more)"},
        {"&#20320;&#x597D; &bogus; &amp", "'你好 &bogus; &amp'"},
        {"<font color=\"#0000FF\" SIZE=\"22\">dq</font>", "'dq' #0000ff s22"},
    };
    for (auto& [in, want] : cases) EXPECT_EQ(describe(parseRichText(in)), want) << in;
}

TEST(RichTextTest, MalformedMarkupDegradesToText) {
    // Unknown or unfinished tags stay as text, while stray closing tags vanish. Bad attribute
    // values are dropped but their text is kept; a size of 1e9 is capped at 256. Closing a font
    // also ends a link left open inside it, so 'out' has no link.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"plain 中文", "'plain 中文'"},
        {"a < b > c", "'a < b > c'"},
        {"<font color='#ffffff'", "'<font color='#ffffff''"},
        {"<font color='#fff", "'<font color='#fff'"},
        {"<b>bold</b>", "'<b>bold</b>'"},
        {"</font>stray</a>", "'stray'"},
        {"<font color='red' size='-3'>bad values</font>", "'bad values'"},
        {"<font size='1e9'>huge</font>", "'huge' s256"},
        {"<font color='#123456'>open <a data='x'>never closed",
         "'open ' #123456 | 'never closed' #123456 link(x)"},
        {"<font color='#111111'><a data='x'>in</font>out", "'in' #111111 link(x) | 'out'"},
        {"<", "'<'"},
        {"<<<>>>", "'<<<>>>'"},
    };
    for (auto& [in, want] : cases) EXPECT_EQ(describe(parseRichText(in)), want) << in;
}

TEST(RichTextTest, RandomBytesNeverCrash) {
    // The fixed seed gives the same 2000 inputs on every run, so a failure can be repeated.
    // Lengths run from 0 to 59, and the three bytes of one UTF-8 character are drawn singly, which
    // yields broken sequences too.
    std::mt19937 rng(7);
    const std::string alphabet = "<>/='\"&;#afontimgdatalinesizecolor x\n\xe4\xbd\xa0";
    for (int n = 0; n < 2000; ++n) {
        std::string s;
        int len = int(rng() % 60);
        for (int k = 0; k < len; ++k) s += alphabet[rng() % alphabet.size()];
        auto segs = parseRichText(s);
        for (auto& seg : segs) EXPECT_TRUE(!seg.text.empty() || !seg.image.empty());
    }
}

}  // namespace
}  // namespace yr
