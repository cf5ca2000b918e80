#include <gtest/gtest.h>

#include <fstream>

#include "platform/PixelFixtures.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/LabelAtlas.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextureCache.h"
#include "platform/render/OffscreenRenderer.h"

namespace yr {
namespace {

using fixtures::TempDir;

class GlyphLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().reset();
        FileUtils::getInstance().addSearchPath(dir.path.string() + "/");
        // Digits 0..9 in a 5 x 2 grid of 10 x 20 cells; cell i has red level 20 * (i + 1).
        auto digits = fixtures::makeTexture(50, 40, [](int x, int y) {
            int i = (y / 20) * 5 + x / 10;
            return Color4B{uint8_t(20 * (i + 1)), 0, 0, 255};
        });
        ASSERT_TRUE(fixtures::savePng(*digits, dir.file("digits.png")));
        std::ofstream(dir.file("font.fnt")) <<
            "info face=\"t\" size=20\n"
            "common lineHeight=20 base=16 scaleW=50 scaleH=40 pages=1\n"
            "page id=0 file=\"digits.png\"\n"
            "chars count=2\n"
            "char id=65 x=0 y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=11 page=0\n"
            "char id=66 x=10 y=0 width=10 height=10 xoffset=1 yoffset=5 xadvance=12 page=0\n"
            "kerning first=65 second=66 amount=-2\n";
    }
    void TearDown() override {
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().reset();
    }
    TempDir dir;
};

TEST_F(GlyphLabelTest, DigitAtlasMapsCharactersToCellsFromTheStartCharacter) {
    auto l = LabelAtlas::create("0379", "digits.png", 10, 20, '0');
    ASSERT_TRUE(l);
    EXPECT_EQ(l->getContentSize(), Size(40, 20));
    auto r = OffscreenRenderer::create(60, 30);
    r->setClearColor(Color4B{0, 0, 0, 255});
    auto draw = [&] {
        r->beginFrame();
        l->visit(*r, DrawState{});
        r->endFrame();
    };
    draw();
    const int want[] = {0, 3, 7, 9};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(r->pixelAt(k * 10 + 5, 10).r, 20 * (want[k] + 1), 2);
    }
    l->setString("5:");  // ':' lies past the picture: a blank cell
    EXPECT_EQ(l->getContentSize(), Size(20, 20));
    draw();
    EXPECT_NEAR(r->pixelAt(5, 10).r, 120, 2);
    EXPECT_EQ(r->pixelAt(15, 10).r, 0);

    LogCapture logs;
    EXPECT_FALSE(LabelAtlas::create("1", "nope.png", 10, 20, '0'));
    EXPECT_FALSE(LabelAtlas::create("1", "digits.png", 0, 20, '0'));
}

TEST_F(GlyphLabelTest, BitmapFontPlacesGlyphsByOffsetsAdvancesAndKerning) {
    auto l = LabelBMFont::create("AB\nA?", "font.fnt");
    ASSERT_TRUE(l);
    // Line 1: A (advance 11), kerning -2, B at 9 + xoffset 1; width 9 + 12 = 21. Two lines.
    EXPECT_EQ(l->getContentSize(), Size(21, 40));
    auto r = OffscreenRenderer::create(40, 40);
    r->setClearColor(Color4B{0, 0, 0, 255});
    l->setAnchorPoint(Vec2(0, 0));
    r->beginFrame();
    l->visit(*r, DrawState{});
    r->endFrame();
    EXPECT_NEAR(r->pixelAt(5, 30).r, 20, 2);   // A, top line (cell 0)
    EXPECT_NEAR(r->pixelAt(12, 30).r, 40, 2);  // B: 10 high, 5 below the line top
    EXPECT_EQ(r->pixelAt(12, 23).r, 0);        // below B
    EXPECT_NEAR(r->pixelAt(5, 10).r, 20, 2);   // A on the second line; '?' skipped
    EXPECT_EQ(r->pixelAt(15, 10).r, 0);

    auto p = parseBMFont("common lineHeight=0\n");
    EXPECT_FALSE(p.font);
    EXPECT_EQ(p.error, "line 1: no lineHeight");
    p = parseBMFont("common lineHeight=10\nchar id=65 x=0 y=0 width=oops height=1\n");
    EXPECT_EQ(p.error, "line 2: char without id, x, y, width or height");
    LogCapture logs;
    EXPECT_FALSE(LabelBMFont::create("A", "none.fnt"));
    std::ofstream(dir.file("lost.fnt")) << "common lineHeight=10\npage id=0 file=\"lost.png\"\n";
    EXPECT_FALSE(LabelBMFont::create("A", "lost.fnt"));
    EXPECT_TRUE(logs.contains("lost.png"));
}

}  // namespace
}  // namespace yr
