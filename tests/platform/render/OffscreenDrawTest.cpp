/*
 * Draws small scenes into an offscreen target of 200 by 100 and compares single pixels with
 * colours worked out by hand. Most tests add a node to the scene, call draw, change the node and
 * draw again; the last two issue renderer calls directly between beginFrame and endFrame. Screen y
 * counts upward from the bottom, while texture rows count downward from the top. Probes sit a
 * little inside or outside an expected edge, so a wrong position, size or pivot shows up as the
 * wrong colour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Sprite.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/ShaderCache.h"
#include "platform/PixelFixtures.h"

namespace yr {
namespace {

using fixtures::makeTexture;
using fixtures::near;
using fixtures::solid;

class OffscreenDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        r = OffscreenRenderer::create(200, 100);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use r
        // without checking it.
        ASSERT_TRUE(r);
        r->setClearColor(kBg);
        scene = Node::create();
        scene->setContentSize(Size(200, 100));
    }
    // beginFrame clears to the background colour, so a second call shows the changed node without
    // traces of the previous frame.
    void draw() {
        r->beginFrame();
        scene->visit(*r, DrawState{});
        r->endFrame();
    }
    ::testing::AssertionResult pixelIs(int x, int y, Color4B want) {
        Color4B got = r->pixelAt(x, y);
        if (near(got, want)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "pixel (" << x << "," << y << ") is " << int(got.r) << "," << int(got.g) << ","
               << int(got.b) << " want " << int(want.r) << "," << int(want.g) << ","
               << int(want.b);
    }
    static constexpr Color4B kBg{10, 20, 30, 255};
    std::unique_ptr<OffscreenRenderer> r;
    Node::Ptr scene;
};

TEST_F(OffscreenDrawTest, SpriteLandsWhereItsAnchorSaysAndKeepsImageOrientation) {
    // Top half red, bottom half blue: y up on screen must keep red on top.
    auto tex = makeTexture(20, 20, [](int, int y) {
        return y < 10 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
    });
    auto s = Sprite::createWithTexture(tex);
    s->setPosition(50, 50);  // anchor centre: covers x 40..60, y 40..60
    scene->addChild(s);
    draw();
    EXPECT_TRUE(pixelIs(45, 55, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelIs(45, 44, {0, 0, 255, 255}));
    // These two probes lie 2 pixels outside the 40..60 span, one on each side, and catch a sprite
    // that is shifted or too large.
    EXPECT_TRUE(pixelIs(38, 50, kBg));
    EXPECT_TRUE(pixelIs(62, 50, kBg));

    s->setFlippedY(true);
    draw();
    EXPECT_TRUE(pixelIs(45, 55, {0, 0, 255, 255}));

    // Scale 2 around the anchor: now 30..70; tint and opacity multiply in.
    s->setFlippedY(false);
    s->setScale(2);
    s->setColor(Color3B{255, 0, 0});
    draw();
    EXPECT_TRUE(pixelIs(32, 68, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelIs(32, 32, {0, 0, 0, 255}));  // blue tinted red: black
    s->setColor(Color3B{255, 255, 255});
    // Opacity 0 must leave the background untouched, even at the centre of the sprite.
    s->setOpacity(0);
    draw();
    EXPECT_TRUE(pixelIs(50, 50, kBg));
}

TEST_F(OffscreenDrawTest, RotatedSpriteTurnsClockwiseAboutItsAnchor) {
    auto tex = makeTexture(20, 20, [](int, int y) {
        return y < 10 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
    });
    auto s = Sprite::createWithTexture(tex);
    s->setPosition(50, 50);
    s->setRotation(90);  // the red top half turns to the right
    scene->addChild(s);
    draw();
    EXPECT_TRUE(pixelIs(55, 50, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelIs(45, 50, {0, 0, 255, 255}));
    // A quarter turn of a square about its centre covers the same 40..60 box. This point is just
    // above it and would be hit if the sprite turned about a corner.
    EXPECT_TRUE(pixelIs(50, 62, kBg));
}

TEST_F(OffscreenDrawTest, TrimmedFrameDrawsAtItsOffsetInsideTheUntrimmedBox) {
    // An 8x8 trimmed picture of a 16x8 original, its centre 4 right of the original's centre.
    auto tex = solid(8, 8, {0, 255, 0, 255});
    auto frame = std::make_shared<SpriteFrame>(
        SpriteFrame{tex, Rect(0, 0, 8, 8), Vec2(4, 0), Size(16, 8)});
    auto s = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
    s->setAnchorPoint(Vec2(0, 0));
    // The original's centre is at 8 and the offset adds 4, so the picture is centred at 12 and
    // spans 8..16 in the box, or 18..26 on screen. Mirrored, the centre moves to 8 - 4 = 4, giving
    // 10..18.
    s->setPosition(10, 10);  // box x 10..26; picture at 18..26
    scene->addChild(s);
    draw();
    EXPECT_TRUE(pixelIs(14, 14, kBg));
    EXPECT_TRUE(pixelIs(20, 14, {0, 255, 0, 255}));
    s->setFlippedX(true);  // the offset mirrors: picture at 10..18
    draw();
    EXPECT_TRUE(pixelIs(14, 14, {0, 255, 0, 255}));
    EXPECT_TRUE(pixelIs(20, 14, kBg));
}

TEST_F(OffscreenDrawTest, TextureRectShowsOnlyThatPartOfTheTexture) {
    auto tex = makeTexture(20, 10, [](int x, int) {
        return x < 10 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255};
    });
    auto s = Sprite::createWithTexture(tex, Rect(10, 0, 10, 10));
    EXPECT_EQ(s->getContentSize(), Size(10, 10));
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(0, 0);
    scene->addChild(s);
    draw();
    EXPECT_TRUE(pixelIs(1, 1, {0, 255, 0, 255}));
    EXPECT_TRUE(pixelIs(8, 8, {0, 255, 0, 255}));
    // The whole texture would be 20 wide and cover this point; the chosen part ends at x 10.
    EXPECT_TRUE(pixelIs(11, 5, kBg));
}

TEST_F(OffscreenDrawTest, GrayProgramDrawsLuminanceAndStandardProgramRestoresColour) {
    auto gray = ShaderCache::getInstance().getProgram("ShaderPositionTextureGray");
    ASSERT_TRUE(gray);
    auto s = Sprite::createWithTexture(solid(20, 20, {200, 40, 0, 255}));
    s->setPosition(50, 50);
    scene->addChild(s);
    s->setShaderProgram(gray);
    draw();
    uint8_t g = grayLevel(200, 40, 0);
    EXPECT_TRUE(pixelIs(50, 50, {g, g, g, 255}));
    // The program stays with the sprite until it is replaced, so the standard one is set
    // explicitly.
    s->setShaderProgram(ShaderCache::getInstance().getProgram("ShaderPositionTextureColor"));
    draw();
    EXPECT_TRUE(pixelIs(50, 50, {200, 40, 0, 255}));
}

TEST_F(OffscreenDrawTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // 9x9 picture: 3-pixel border of red corners / green edges, a blue middle.
    auto tex = makeTexture(9, 9, [](int x, int y) {
        // A texel in the outer 3 on both axes is a corner, on one axis an edge, and on neither the
        // middle.
        bool ex = x < 3 || x >= 6, ey = y < 3 || y >= 6;
        if (ex && ey) return Color4B{255, 0, 0, 255};
        if (ex || ey) return Color4B{0, 255, 0, 255};
        return Color4B{0, 0, 255, 255};
    });
    auto s = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(tex, Rect(0, 0, 9, 9)),
                                                 Rect(3, 3, 3, 3));
    s->setPreferredSize(Size(60, 30));
    EXPECT_EQ(s->getContentSize(), Size(60, 30));
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(10, 10);  // covers x 10..70, y 10..40
    scene->addChild(s);
    // With 3-pixel caps the corners span x 10..13 and 67..70, and the middle grows from 3 to 54
    // wide and 24 high.
    draw();
    struct Probe {
        int x, y;
        Color4B c;
    } probes[] = {
        {11, 11, {255, 0, 0, 255}},  {68, 38, {255, 0, 0, 255}},  // corners stay 3 px
        {14, 11, {0, 255, 0, 255}},  {65, 38, {0, 255, 0, 255}},  // bottom/top edges
        {11, 25, {0, 255, 0, 255}},  {68, 25, {0, 255, 0, 255}},  // left/right edges
        {14, 14, {0, 0, 255, 255}},  {65, 36, {0, 0, 255, 255}},  // stretched middle
        {72, 25, kBg},
    };
    for (const auto& p : probes) EXPECT_TRUE(pixelIs(p.x, p.y, p.c));

    // Smaller than both caps: the caps shrink, nothing spills outside the box.
    s->setPreferredSize(Size(4, 4));
    draw();
    // Two caps need 6 pixels but the box has 4 and covers x 10..14, so 11 still shows a corner and
    // 15 must be background.
    EXPECT_TRUE(pixelIs(11, 11, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelIs(15, 11, kBg));
}

TEST_F(OffscreenDrawTest, FilledRectsAndLinesFollowTheTransformAndBlend) {
    AffineTransform t;
    t.tx = 100, t.ty = 20;
    r->beginFrame();
    r->fillRect(Rect(0, 0, 10, 10), t, {255, 0, 0, 255});    // x 100..110, y 20..30
    r->fillRect(Rect(5, 0, 10, 10), t, {0, 0, 255, 128});    // half-transparent over it
    r->drawLine(Vec2(0, 50), Vec2(50, 50), AffineTransform{}, {0, 255, 0, 255});
    r->endFrame();
    EXPECT_TRUE(pixelIs(102, 25, {255, 0, 0, 255}));
    // The rects overlap at x 105..110. Alpha 128 of 255 is about 0.502, so red keeps 255 * 0.498 =
    // 127 and blue reaches 128.
    Color4B mixed = r->pixelAt(107, 25);
    EXPECT_NEAR(mixed.r, 127, 3);
    EXPECT_NEAR(mixed.b, 128, 3);
    EXPECT_TRUE(pixelIs(112, 25, {5, 10, 143, 255}));  // the blue half over the background
    // A line at y 50 fills the pixel row just below that edge, like a rect from 49 to 50.
    EXPECT_TRUE(pixelIs(20, 49, {0, 255, 0, 255}));
    EXPECT_TRUE(pixelIs(20, 51, kBg));
    EXPECT_TRUE(pixelIs(99, 25, kBg));
}

TEST_F(OffscreenDrawTest, ClipRectsNestAndCutDrawing) {
    // The sprite is visited directly and not added to the scene; it would cover 0..100 on both
    // axes if nothing clipped it.
    auto s = Sprite::createWithTexture(solid(100, 100, {255, 255, 255, 255}));
    s->setAnchorPoint(Vec2(0, 0));
    r->beginFrame();
    r->pushClip(Rect(10, 10, 50, 50));
    r->pushClip(Rect(30, 0, 100, 20));  // intersection: x 30..60, y 10..20
    s->visit(*r, DrawState{});
    r->popClip();
    r->popClip();
    r->endFrame();
    EXPECT_TRUE(pixelIs(35, 15, {255, 255, 255, 255}));
    // Here and at (35, 25) the first clip allows drawing and the second does not. At (65, 15) it
    // is the other way round, so neither clip may simply replace the other.
    EXPECT_TRUE(pixelIs(25, 15, kBg));
    EXPECT_TRUE(pixelIs(35, 25, kBg));
    EXPECT_TRUE(pixelIs(65, 15, kBg));
}

}  // namespace
}  // namespace yr
