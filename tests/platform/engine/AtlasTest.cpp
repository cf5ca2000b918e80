/*
 * Checks how atlas descriptions are parsed, how their frames and textures are cached, and when a
 * picture is decoded, freed or reused. The parser test works on text alone; the others write a
 * small picture and its description into a temporary folder on the search path. Loading a
 * description puts its frames into SpriteFrameCache by name, the frames share one texture, and
 * sprites are made from them. The caches and the search paths are singletons, so they are emptied
 * after each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/PixelFixtures.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/ShaderCache.h"

namespace yr {
namespace {

using fixtures::TempDir;

// Binary mode keeps every byte as given, which the shortened PNG further down relies on. The
// stream is a temporary and closes at the end of the statement, so the file is complete on return.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(AtlasParseTest, AcceptsOurFormatAndNamesTheFirstFault) {
    auto ok = parseAtlasDescription(R"({"texture": "a.png", "frames": [
        {"name": "x.png", "rect": [1, 2, 3, 4]},
        {"name": "y.png", "rect": [0, 0, 8, 8], "rotated": false, "offset": [1, -1],
         "originalSize": [10, 12]}]})");
    ASSERT_TRUE(ok.atlas) << ok.error;
    EXPECT_EQ(ok.atlas->texture, "a.png");
    ASSERT_EQ(ok.atlas->frames.size(), 2u);
    EXPECT_EQ(ok.atlas->frames[0].rect, Rect(1, 2, 3, 4));
    // Without an "originalSize" the frame takes the width and height of its rect, here 3 x 4.
    EXPECT_EQ(ok.atlas->frames[0].originalSize, Size(3, 4));
    EXPECT_EQ(ok.atlas->frames[1].offset, Vec2(1, -1));
    EXPECT_EQ(ok.atlas->frames[1].originalSize, Size(10, 12));

    // Each pair is a faulty text and the exact message it must give. Frames are numbered from 0,
    // so a fault in the second one is reported as frame 1.
    struct Case {
        const char* text;
        const char* error;
    } bad[] = {
        {"<plist>", "not JSON"},
        {"[]", "top level is not an object"},
        {R"({"frames": {}})", "\"frames\" is not a list"},
        {R"({"frames": [{"rect": [0,0,1,1]}]})", "frame 0: no name"},
        {R"({"frames": [{"name": "a", "rect": [0,0,1]}]})",
         "frame 0: \"rect\" is not [x, y, width, height]"},
        {R"({"frames": [{"name": "a", "rect": [0,0,1,1]}, {"name": "b", "rect": [-1,0,1,1]}]})",
         "frame 1: \"rect\" out of range"},
        {R"({"frames": [{"name": "a", "rect": [0,0,1,1], "rotated": true}]})",
         "frame 0: rotated frames are not supported"},
        {R"({"frames": [{"name": "a", "rect": [0,0,4,4], "originalSize": [2, 2]}]})",
         "frame 0: \"originalSize\" smaller than the rect"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        auto p = parseAtlasDescription(c.text);
        // One bad frame rejects the whole description, even when the frame before it is good.
        EXPECT_FALSE(p.atlas);
        EXPECT_EQ(p.error, c.error);
    }
}

class AtlasFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Search paths from an earlier test are dropped first, so that short names resolve in this
        // test's folder.
        FileUtils::getInstance().reset();
        FileUtils::getInstance().addSearchPath(dir.path.string() + "/");
        auto tex = fixtures::makeTexture(16, 8, [](int x, int) {
            return x < 8 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
        });
        ASSERT_TRUE(fixtures::savePng(*tex, dir.file("ui.png")));
        // No "texture" is named, so the picture is the one beside the description, ui.png. It is
        // 16 pixels wide, and outside.png would end at 12 + 8 = 20, past its right edge.
        writeFile(dir.file("ui.plist"), R"({"frames": [
            {"name": "red.png", "rect": [0, 0, 8, 8]},
            {"name": "blue.png", "rect": [8, 0, 8, 8], "offset": [2, 0], "originalSize": [12, 8]},
            {"name": "outside.png", "rect": [12, 0, 8, 8]}]})");
    }
    void TearDown() override {
        // The caches outlive the test but its folder does not; entries left here could reach the
        // next test, which uses the same file names.
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().reset();
    }
    TempDir dir;
};

TEST_F(AtlasFilesTest, FramesOfAnAtlasShareItsTextureBesideTheDescription) {
    auto& cache = SpriteFrameCache::getInstance();
    LogCapture logs;
    // The load succeeds although one of its three frames is skipped.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("ui.plist"));
    EXPECT_TRUE(logs.contains("outside.png"));  // skipped, named in the log
    auto red = cache.getSpriteFrameByName("red.png");
    auto blue = cache.getSpriteFrameByName("blue.png");
    ASSERT_TRUE(red && blue);
    EXPECT_FALSE(cache.getSpriteFrameByName("outside.png"));
    // The pointers are compared, so this proves one shared texture and not two equal ones.
    EXPECT_EQ(red->texture, blue->texture);
    EXPECT_EQ(red->texture->pixelAt(1, 1), (Color4B{255, 0, 0, 255}));

    // A trimmed frame: the sprite has the untrimmed size.
    auto s = Sprite::createWithSpriteFrameName("blue.png");
    ASSERT_TRUE(s);
    // The sprite takes the 12 x 8 "originalSize", while the part it draws from the texture remains
    // the 8 x 8 rect.
    EXPECT_EQ(s->getContentSize(), Size(12, 8));
    EXPECT_EQ(s->getTextureRect(), Rect(8, 0, 8, 8));
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("nope.png"));

    // Adding again changes nothing; removing by file forgets exactly its frames.
    size_t n = cache.count();
    // This frame uses the same texture but was added by hand, so removing the file's frames must
    // leave it alone.
    cache.addSpriteFrame(SpriteFrame::create(red->texture, Rect(0, 0, 1, 1)), "mine.png");
    EXPECT_TRUE(cache.addSpriteFramesWithFile("ui.plist"));
    // The one extra entry is mine.png; the second load of the file added none.
    EXPECT_EQ(cache.count(), n + 1);
    cache.removeSpriteFramesFromFile("ui.plist");
    EXPECT_FALSE(cache.getSpriteFrameByName("red.png"));
    EXPECT_TRUE(cache.getSpriteFrameByName("mine.png"));
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("ui.plist"));
}

TEST_F(AtlasFilesTest, AMissingOrBrokenAtlasAddsNothing) {
    auto& cache = SpriteFrameCache::getInstance();
    writeFile(dir.file("broken.plist"), "{\"frames\": [");
    // The description itself is valid and lists no frames, yet the load fails because its picture
    // does not exist.
    writeFile(dir.file("notex.plist"), R"({"texture": "gone.png", "frames": []})");
    LogCapture logs;
    EXPECT_FALSE(cache.addSpriteFramesWithFile("missing.plist"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("broken.plist"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("notex.plist"));
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_TRUE(logs.contains("missing.plist"));
    EXPECT_TRUE(logs.contains("broken.plist: not JSON"));
    EXPECT_TRUE(logs.contains("gone.png"));
}

TEST_F(AtlasFilesTest, TextureCacheKeysByFullPathAndDecodesByContent) {
    auto& tc = TextureCache::getInstance();
    auto a = tc.addImage("ui.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(tc.addImage(dir.file("ui.png")), a);  // the same file spelled in full
    // A ".pvr" name with PNG bytes inside (our packages carry PNG data).
    std::filesystem::copy_file(dir.file("ui.png"), dir.file("icon.pvr"));
    auto p = tc.addImage("icon.pvr");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getPixelsWide(), 16);
    // Bytes from memory.
    auto bytes = FileUtils::getInstance().getStringFromFile("ui.png");
    ASSERT_TRUE(bytes);
    // Bytes from memory have no path, so the caller chooses the key under which the texture is
    // found again.
    auto m = tc.addImageFromMemory("pkg:ui.png", bytes->data(), bytes->size());
    ASSERT_TRUE(m);
    EXPECT_EQ(tc.getTextureForKey("pkg:ui.png"), m);
    // Not an image, or no file: nothing, and a line in the log.
    writeFile(dir.file("text.png"), "hello");
    LogCapture logs;
    EXPECT_FALSE(tc.addImage("text.png"));
    EXPECT_FALSE(tc.addImage("absent.png"));
    EXPECT_FALSE(Sprite::create("absent.png"));
    EXPECT_TRUE(logs.contains("text.png"));
    EXPECT_TRUE(logs.contains("absent.png"));
    // Unused textures go; used ones stay.
    a.reset();
    m.reset();
    tc.removeUnusedTextures();
    EXPECT_EQ(tc.count(), 1u);
    EXPECT_EQ(tc.getTextureForKey("icon.pvr"), p);
}

// An atlas's frames are known from its description and the picture's header; the picture is
// decoded when a frame is first drawn, and its pixels freed once the renderer has them. A body
// that fails to decode draws nothing and is logged.
TEST_F(AtlasFilesTest, AnAtlasPictureIsDecodedOnItsFirstDraw) {
    auto& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("ui.plist"));
    auto blue = cache.getSpriteFrameByName("blue.png");
    ASSERT_TRUE(blue);
    // Loading the atlas read only the size, 16 x 8, from the picture's header.
    EXPECT_FALSE(blue->texture->decoded());
    EXPECT_EQ(blue->texture->getContentSize(), Size(16, 8));
    EXPECT_FALSE(cache.getSpriteFrameByName("outside.png"));  // checked against the header

    auto r = OffscreenRenderer::create(40, 20);
    ASSERT_TRUE(r);
    r->setClearColor({0, 0, 0, 255});
    auto s = Sprite::createWithSpriteFrameName("blue.png");
    ASSERT_TRUE(s);
    s->setPosition(20, 10);
    // Draws one node straight into the offscreen picture, without a scene; the pixels are read
    // after endFrame().
    auto draw = [&](const Node::Ptr& n) {
        r->beginFrame();
        n->visit(*r, DrawState{});
        r->endFrame();
    };
    draw(s);
    EXPECT_EQ(r->pixelAt(20, 10), (Color4B{0, 0, 255, 255}));
    // The renderer keeps its copy; ours is decoded again when asked for, and in grey.
    EXPECT_FALSE(blue->texture->decoded());
    // Column 9 lies in the right half, which starts at 8, so the pixel is blue.
    EXPECT_EQ(blue->texture->pixelAt(9, 1), (Color4B{0, 0, 255, 255}));
    s->setShaderProgram(ShaderCache::getInstance().getProgram("ShaderPositionTextureGray"));
    draw(s);
    uint8_t grey = grayLevel(0, 0, 255);
    EXPECT_EQ(r->pixelAt(20, 10), (Color4B{grey, grey, grey, 255}));

    // The same header with the picture's data cut off.
    auto whole = FileUtils::getInstance().getStringFromFile("ui.png");
    ASSERT_TRUE(whole);
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, 33 bytes together. The
    // first 40 therefore still give the size but no usable pixel data.
    writeFile(dir.file("cut.png"), whole->substr(0, 40));
    writeFile(dir.file("cut.plist"), R"({"frames": [{"name": "cut.png", "rect": [0, 0, 8, 8]}]})");
    // Loading needs no more than the header, so the damage does not show until the draw.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("cut.plist"));
    auto cut = Sprite::createWithSpriteFrameName("cut.png");
    ASSERT_TRUE(cut);
    cut->setPosition(20, 10);
    // The capture starts after the load, so the message checked below must come from drawing.
    LogCapture logs;
    draw(cut);
    // The pixel has the clear colour, as the sprite drew nothing.
    EXPECT_EQ(r->pixelAt(20, 10), (Color4B{0, 0, 0, 255}));
    EXPECT_TRUE(logs.contains("cannot decode image of 16x8"));
}

// A removed file texture comes back for the same bytes without a second decode (a scene change
// frees an atlas the next scene loads); a changed file, or the low-memory purge, decodes anew.
TEST_F(AtlasFilesTest, ARemovedTextureIsKeptAsideForTheSameBytesOnly) {
    auto& tc = TextureCache::getInstance();
    auto first = tc.addImage("ui.png");
    ASSERT_TRUE(first);
    // A raw pointer remembers the address without keeping the texture in use.
    const Texture2D* raw = first.get();
    first.reset();
    tc.removeTexture(raw);
    EXPECT_FALSE(tc.getTextureForKey("ui.png"));
    auto again = tc.addImage("ui.png");
    // The same address shows that the removed object itself came back.
    EXPECT_EQ(again.get(), raw);

    tc.removeTexture(again.get());
    auto other = fixtures::makeTexture(4, 4, [](int, int) { return Color4B{0, 255, 0, 255}; });
    // The name and path stay the same, so only the changed bytes can tell the cache that the old
    // texture no longer fits.
    ASSERT_TRUE(fixtures::savePng(*other, dir.file("ui.png")));
    auto changed = tc.addImage("ui.png");
    ASSERT_TRUE(changed);
    // The old texture is still held by again, so its address cannot have been reused for the new
    // one.
    EXPECT_NE(changed, again);
    EXPECT_EQ(changed->getPixelsWide(), 4);
    EXPECT_EQ(changed->pixelAt(0, 0), (Color4B{0, 255, 0, 255}));

    tc.removeTexture(changed.get());
    // The purge also drops textures set aside after removal, so the next load makes a new object
    // although the file has not changed.
    tc.removeUnusedTextures();
    EXPECT_NE(tc.addImage("ui.png"), changed);
}

}  // namespace
}  // namespace yr
