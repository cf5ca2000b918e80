/*
 * Draws controls into a 200 by 200 offscreen picture and judges them by its pixels. The fixture
 * clears each frame to a known colour and visits the scene between beginFrame and endFrame, after
 * which isBg tells whether a point was painted over. One test probes points inside and outside a
 * scroll view, the other counts painted pixels and text rasterisations.
 */
#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/engine/EditBox.h"
#include "platform/native/YRRichLabel.h"
#include "platform/native/YRScrollView.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/Renderer.h"

namespace yr {
namespace {

// A node that fills its box with one colour.
class Fill : public Node {
  public:
    explicit Fill(Color4B c) : c_(c) {}
    void draw(Renderer& r, const DrawState& s) override {
        // The rectangle starts at the node's own origin; the transform puts it in its place on
        // screen.
        Size z = getContentSize();
        r.fillRect(Rect(0, 0, z.width, z.height), s.transform, c_);
    }

  private:
    Color4B c_;
};

class ControlsDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        r = OffscreenRenderer::create(200, 200);
        // After a fatal failure in SetUp gtest skips the test body, so the tests can use r without
        // a check.
        ASSERT_TRUE(r);
        r->setClearColor(kBg);
        scene = Node::create();
        scene->setContentSize({200, 200});
    }
    void draw() {
        r->beginFrame();
        scene->visit(*r, DrawState{});
        r->endFrame();
    }
    // Alpha is not compared.
    bool isBg(int x, int y) const {
        Color4B c = r->pixelAt(x, y);
        return c.r == kBg.r && c.g == kBg.g && c.b == kBg.b;
    }
    static constexpr Color4B kBg{10, 20, 30, 255};
    std::unique_ptr<OffscreenRenderer> r;
    Node::Ptr scene;
};

TEST_F(ControlsDrawTest, ScrollViewClipsItsContentToTheView) {
    auto v = YRScrollView::create({100, 100});
    v->setPosition(50, 50);
    auto big = std::make_shared<Fill>(Color4B{250, 0, 0, 255});
    // The content is far larger than the view and reaches past the edges probed below, so
    // background seen there is due to clipping.
    big->setContentSize({300, 300});
    big->setPosition(-100, -100);
    v->addChild(big);
    scene->addChild(v);
    draw();
    EXPECT_FALSE(isBg(60, 60));
    EXPECT_FALSE(isBg(140, 140));
    EXPECT_TRUE(isBg(40, 100));
    EXPECT_TRUE(isBg(160, 100));
    EXPECT_TRUE(isBg(100, 160));
    // The same point gets painted once clipping is off, which shows that the content did reach it.
    v->setClippingToBounds(false);
    draw();
    EXPECT_FALSE(isBg(40, 100));
}

TEST_F(ControlsDrawTest, RichLabelAndPasswordBoxDrawGlyphs) {
    auto label = YRRichLabel::create();
    label->appendFormatText("<font color='#ffffff' size='24'>中文</font>");
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 150);
    scene->addChild(label);
    auto box = EditBox::create({150, 40}, Scale9Sprite::create());
    box->setInputFlag(EditBoxInputFlag::Password);
    box->setText("secret");
    box->setAnchorPoint({0, 0});
    box->setPosition(10, 20);
    scene->addChild(box);
    draw();
    // Ink is the number of pixels in a control's box that differ from the background in at least
    // one channel.
    int labelInk = 0, boxInk = 0;
    for (int y = 150; y < 150 + label->getContentSize().height; ++y)
        for (int x = 10; x < 10 + label->getContentSize().width; ++x) labelInk += !isBg(x, y);
    for (int y = 20; y < 60; ++y)
        for (int x = 10; x < 160; ++x) boxInk += !isBg(x, y);
    EXPECT_GT(labelInk, 40);
    // Drawn again from the cached pictures: nothing is rasterised per frame.
    uint64_t rasterised = textRasterizations();
    // The count was taken after the first draw, which may rasterise; two more frames must leave it
    // unchanged.
    draw();
    draw();
    EXPECT_EQ(textRasterizations(), rasterised);
    EXPECT_GT(boxInk, 20);
    EXPECT_GT(label->getContentSize().width, 30);
}

}  // namespace
}  // namespace yr
