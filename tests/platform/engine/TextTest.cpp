#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/FontResolver.h"
#include "platform/engine/Label.h"
#include "platform/engine/TextLayout.h"
#include "platform/render/OffscreenRenderer.h"

namespace yr {
namespace {

// Opaque-enough pixels of a texture within columns [x0, x1).
int inkInColumns(const Texture2D& t, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < t.getPixelsHigh(); ++y)
        for (int x = x0; x < x1; ++x) n += t.pixelAt(x, y).a > 128;
    return n;
}

TEST(FontResolverTest, UiFontNamesResolveToAFaceWithChineseAndLatinGlyphs) {
    for (const char* name : {"Arial", "微软雅黑", "Arial-BoldMT", "No Such Font 123"}) {
        SCOPED_TRACE(name);
        const auto& faces = FontResolver::getInstance().facesFor(name);
        ASSERT_FALSE(faces.empty());
        TTF_Font* f = FontResolver::getInstance().open(faces.front(), 20);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(TTF_GlyphIsProvided32(f, U'登'));
        EXPECT_TRUE(TTF_GlyphIsProvided32(f, U'A'));
    }
}

TEST(TextLayoutTest, EveryCjkCharacterDrawsItsOwnGlyphNotABox) {
    const std::u32string chars = U"登录游戏服务器";
    std::string text = "登录游戏服务器";
    TextSpan span{text, "微软雅黑", 24};
    TextLayout l = layoutText({span}, {});
    auto tex = rasterizeText(l, {span});
    ASSERT_TRUE(tex);
    ASSERT_EQ(l.lines, 1);
    const int cell = tex->getPixelsWide() / int(chars.size());
    ASSERT_GE(cell, 20);
    // Each cell has ink, and no two cells look alike (a missing-glyph box would repeat).
    std::vector<std::vector<uint8_t>> cells;
    for (size_t i = 0; i < chars.size(); ++i) {
        SCOPED_TRACE(i);
        int x0 = int(i) * cell;
        EXPECT_GT(inkInColumns(*tex, x0, x0 + cell), 15);
        std::vector<uint8_t> a;
        for (int y = 0; y < tex->getPixelsHigh(); ++y)
            for (int x = x0; x < x0 + cell; ++x) a.push_back(tex->pixelAt(x, y).a > 128);
        for (const auto& b : cells) EXPECT_NE(a, b);
        cells.push_back(std::move(a));
    }
}

TEST(TextLayoutTest, GlyphsMissingFromTheNamedFaceComeFromAFallbackFace) {
    // A Latin-only face named by path: the Chinese text still gets glyphs from a fallback.
    const auto& dejavu = FontResolver::getInstance().facesFor("DejaVu Sans");
    ASSERT_FALSE(dejavu.empty());
    std::string path;
    for (const auto& f : dejavu)
        if (f.path.find("DejaVuSans.ttf") != std::string::npos) path = f.path;
    if (path.empty()) GTEST_SKIP() << "DejaVuSans.ttf not installed";
    TTF_Font* latin = FontResolver::getInstance().open(FontFace{path, 0, ""}, 20);
    ASSERT_FALSE(TTF_GlyphIsProvided32(latin, U'游'));
    TextSpan span{"A游", path, 20};
    TextLayout l = layoutText({span}, {});
    ASSERT_EQ(l.runs.size(), 2u);  // one run per face
    EXPECT_NE(l.runs[0].font, l.runs[1].font);
    auto tex = rasterizeText(l, {span});
    ASSERT_TRUE(tex);
    int x0 = int(l.runs[1].box.origin.x), x1 = int(l.runs[1].box.getMaxX());
    EXPECT_GT(inkInColumns(*tex, x0, x1), 15);
}

TEST(TextLayoutTest, WrapsBetweenWordsAndBetweenCjkCharactersOnly) {
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;  // run texts joined per line
    } cases[] = {
        {"hello world again", 0, {"hello world again"}},
        {"one\ntwo", 0, {"one", "two"}},
        {"hello world", 70, {"hello ", "world"}},
        {"登录游戏服务器", 50, {"登录", "游戏", "服务", "器"}},
        {"abcdefghijklmnop", 40, {}},  // a word wider than the line is cut, nothing lost
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextSpan span{c.text, "Arial", 20};
        TextLayoutParams p;
        p.maxWidth = c.width;
        TextLayout l = layoutText({span}, p);
        std::vector<std::string> lines;
        float lastY = -1;
        std::string all;
        for (const auto& r : l.runs) {
            if (r.box.origin.y != lastY) lines.emplace_back(), lastY = r.box.origin.y;
            lines.back() += r.text;
            all += r.text;
            if (c.width > 0) {
                EXPECT_LE(r.box.getMaxX(), c.width + 0.5f);
            }
        }
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines);
        } else {
            EXPECT_GT(lines.size(), 1u);
            EXPECT_EQ(all, c.text);
        }
        EXPECT_EQ(l.lines, int(c.lines.empty() ? lines.size() : c.lines.size()));
    }
}

TEST(TextLayoutTest, InvalidUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(decodeUtf8("a\xff" "b"), U"a\uFFFDb");
    EXPECT_EQ(decodeUtf8("\xe7\x99"), U"\uFFFD\uFFFD");          // cut short
    EXPECT_EQ(decodeUtf8("\xc0\xaf"), U"\uFFFD\uFFFD");          // overlong
    EXPECT_EQ(decodeUtf8("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD");  // surrogate
    EXPECT_EQ(decodeUtf8("登"), U"登");
}

TEST(LabelTest, SizeFollowsTextAndDimensions) {
    auto l = Label::createWithTTF("登录", "Arial", 20);
    Size one = l->getContentSize();
    EXPECT_GT(one.width, 30);
    EXPECT_GT(one.height, 15);
    l->setString("登录登录");
    EXPECT_GT(l->getContentSize().width, one.width * 1.8f);
    l->setDimensions(Size(45, 0));  // wraps at 45, as high as its lines
    EXPECT_EQ(l->getContentSize().width, 45);
    EXPECT_EQ(l->getLineCount(), 2);
    EXPECT_GT(l->getContentSize().height, one.height * 1.8f);
    l->setDimensions(Size(200, 100));  // a fixed box
    EXPECT_EQ(l->getContentSize(), Size(200, 100));
}

TEST(LabelTest, TextIsRasterisedOnceAndAgainOnlyWhenItChanges) {
    auto r = OffscreenRenderer::create(100, 50);
    auto l = Label::createWithTTF("缓存", "Arial", 18);
    auto frame = [&] {
        r->beginFrame();
        l->visit(*r, DrawState{});
        r->endFrame();
    };
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(l->rasterCount(), 1);
    l->setColor(Color3B{255, 0, 0});  // a tint, not a new picture
    l->setPosition(10, 10);
    frame();
    EXPECT_EQ(l->rasterCount(), 1);
    l->setString("缓存");  // same text
    frame();
    EXPECT_EQ(l->rasterCount(), 1);
    l->setString("新的");
    frame();
    frame();
    EXPECT_EQ(l->rasterCount(), 2);
    l->setFontSize(24);
    frame();
    EXPECT_EQ(l->rasterCount(), 3);
}

TEST(LabelTest, ColouredCjkLabelDrawsInItsColourOnScreen) {
    auto r = OffscreenRenderer::create(120, 40);
    r->setClearColor(Color4B{0, 0, 0, 255});
    auto l = Label::createWithTTF("登录", "微软雅黑", 24);
    l->setColor(Color3B{255, 216, 0});
    l->setAnchorPoint(Vec2(0, 0));
    r->beginFrame();
    l->visit(*r, DrawState{});
    r->endFrame();
    int half = int(l->getContentSize().width / 2), h = int(l->getContentSize().height);
    int inkLeft = 0, inkRight = 0, yellow = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 2 * half; ++x) {
            Color4B c = r->pixelAt(x, y);
            bool ink = c.r > 200;
            (x < half ? inkLeft : inkRight) += ink;
            yellow += ink && c.g > 150 && c.b < 60;
        }
    EXPECT_GT(inkLeft, 15);
    EXPECT_GT(inkRight, 15);
    EXPECT_GT(yellow, (inkLeft + inkRight) / 2);
}

}  // namespace
}  // namespace yr
