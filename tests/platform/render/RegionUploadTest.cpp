// A frame of an atlas is uploaded as its region alone: every way of drawing it must give the
// pixels the whole atlas gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PixelFixtures.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/ShaderCache.h"

namespace yr {
namespace {

constexpr int kW = 160, kH = 120;

// Every texel its own colour and alpha, so a texel read from the wrong place shows.
Texture2D::Ptr noisyAtlas() {
    return fixtures::makeTexture(96, 80, [](int x, int y) {
        uint32_t h = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        return Color4B{uint8_t(h), uint8_t(h >> 8), uint8_t(h >> 16), uint8_t(64 + (h >> 25))};
    });
}

std::vector<Color4B> frameOf(OffscreenRenderer& r) {
    std::vector<Color4B> px;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) px.push_back(r.pixelAt(x, y));
    return px;
}

int firstDifference(const std::vector<Color4B>& a, const std::vector<Color4B>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b || a[i].a != b[i].a)
            return int(i);
    return -1;
}

struct Pose {
    const char* name;
    float angle, scaleX, scaleY;
    Vec2 at;
    bool gray = false, flipX = false, tint = false;
};

// Two renderers draw the same nodes; one has been made to hold the whole atlas first.
class RegionUploadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        atlas = noisyAtlas();
        regions = OffscreenRenderer::create(kW, kH);
        whole = OffscreenRenderer::create(kW, kH);
        ASSERT_TRUE(regions && whole);
        for (auto* r : {regions.get(), whole.get()}) r->setClearColor({10, 20, 30, 255});
        // A draw without a region puts the whole atlas up.
        auto all = Sprite::createWithTexture(atlas);
        all->setPosition(-500, -500);
        all->setScale(0.01f);
        auto s = Sprite::createWithTexture(atlas, Rect(0, 0, 4, 4));
        s->setPosition(2, 2);
        draw(*whole, s);
        ASSERT_EQ(whole->uploadedTexels(), 96L * 80);
    }
    static void draw(OffscreenRenderer& r, const Node::Ptr& n) {
        r.beginFrame();
        n->visit(r, DrawState{});
        r.endFrame();
    }
    // Null when both renderers drew the same pixels, else where they differ.
    std::string compare(const Node::Ptr& n) {
        draw(*regions, n);
        draw(*whole, n);
        int at = firstDifference(frameOf(*regions), frameOf(*whole));
        if (at < 0) return "";
        return "differs at (" + std::to_string(at % kW) + "," + std::to_string(at / kW) + ")";
    }
    Texture2D::Ptr atlas;
    std::unique_ptr<OffscreenRenderer> regions, whole;
};

TEST_F(RegionUploadTest, AFrameDrawsTheWholeAtlassPixelsInEveryPose) {
    // Frames inside the atlas, on its left and top edges, and on its right and bottom edges.
    const Rect frames[] = {Rect(30, 20, 17, 13), Rect(53, 41, 23, 19), Rect(0, 0, 12, 9),
                           Rect(80, 66, 16, 14)};
    std::vector<Pose> poses = {
        {"as is", 0, 1, 1, {80, 60}},
        {"moved by a fraction", 0, 1, 1, {80.37f, 60.61f}},
        {"grown", 0, 3.3f, 2.7f, {80, 60}},
        {"shrunk", 0, 0.45f, 0.6f, {80, 60}},
        {"half off the screen", 0, 2.5f, 2.5f, {3, 117}},
        {"mirrored", 0, 1.5f, 1, {80, 60}, false, true},
        {"grey and tinted", 0, 1.2f, 1.2f, {80, 60}, true, false, true},
        {"a right angle", 90, 1, 1, {80, 60}},
        {"upside down", 180, 1, 1, {80, 60}},
        {"three right angles", 270, 1.7f, 1.7f, {80, 60}},
        {"rotated, edge off the screen", 33, 3, 3, {4, 6}, false, true},
        {"rotated grey", 121, 2, 1.3f, {80, 60}, true},
    };
    for (int a = 1; a < 360; a += 7) poses.push_back({"spun", float(a), 1.6f, 1.6f, {80, 60}});
    for (const Rect& fr : frames)
        for (const Pose& p : poses) {
            auto s = Sprite::createWithSpriteFrame(SpriteFrame::create(atlas, fr));
            s->setPosition(p.at);
            s->setRotation(p.angle);
            s->setScaleX(p.scaleX);
            s->setScaleY(p.scaleY);
            s->setFlippedX(p.flipX);
            if (p.gray)
                s->setShaderProgram(
                    ShaderCache::getInstance().getProgram("ShaderPositionTextureGray"));
            if (p.tint) {
                s->setColor(Color3B{200, 120, 60});
                s->setOpacity(170);
            }
            EXPECT_EQ(compare(s), "")
                << p.name << " " << p.angle << ", frame at " << fr.origin.x << "," << fr.origin.y;
        }
    // Only the frames' regions went up, with a border of one texel inside the atlas, in colour
    // and in grey: far less than the atlas.
    EXPECT_EQ(regions->uploadedTexels(), 2L * (19 * 15 + 25 * 21 + 13 * 10 + 17 * 15));
}

TEST_F(RegionUploadTest, NineSlicesAndManyFramesDrawTheSamePixels) {
    auto panel = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::create(atlas, Rect(20, 10, 30, 24)), Rect(8, 6, 14, 12));
    panel->setContentSize(Size(130, 90));
    panel->setPosition(80, 60);
    EXPECT_EQ(compare(panel), "");
    const long onePanel = regions->uploadedTexels();
    EXPECT_EQ(onePanel, 32L * 26);
    // More frames than half the atlas holds: the whole atlas goes up instead, drawing the same.
    auto root = Node::create();
    for (int i = 0; i < 6; ++i) {
        auto s =
            Sprite::createWithSpriteFrame(SpriteFrame::create(atlas, Rect(i * 16, 40, 16, 40)));
        s->setPosition(12 + i * 24, 40);
        s->setRotation(float(i * 17));
        root->addChild(s);
    }
    root->addChild(panel);
    EXPECT_EQ(compare(root), "");
    EXPECT_EQ(regions->uploadedTexels(), 96L * 80);
}

}  // namespace
}  // namespace yr
