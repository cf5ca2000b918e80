/*
 * Draws message boxes, system tips and the loading cover into an offscreen 960 by 640 picture and
 * probes its pixels. The fixture lends its renderer to the Director, a test shows a dialog through
 * the UI, and draw() renders one frame. Node boxes are then turned into world rectangles that say
 * where to look. Pixels come from the last drawn frame, so a change needs another draw() before it
 * can be probed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/OffscreenRenderer.h"
#include "src/object/tips/SystemTips.h"
#include "src/ui/LoadingSence.h"
#include "src/ui/MessageBox.h"
#include "tests/src/ui/UITestScene.h"

using yr::Color4B;

namespace {

// Pixel probes of the dialogs drawn offscreen with the generated placeholder art.
class DialogsDrawTest : public UITestScene {
  protected:
    void SetUp() override {
        UITestScene::SetUp();
        r = yr::OffscreenRenderer::create(960, 640);
        // Without a renderer the fatal check leaves SetUp here, before r is used, and the test
        // body is skipped.
        ASSERT_TRUE(r);
        r->setClearColor(kClear);
        yr::Director::getInstance().setRenderer(r.get());
    }
    void TearDown() override {
        // The Director holds a plain pointer to a renderer this fixture owns, so it must let go
        // before r is destroyed with the fixture.
        yr::Director::getInstance().setRenderer(nullptr);
        UITestScene::TearDown();
    }
    void draw() { yr::Director::getInstance().drawFrame(); }
    // Pixels of the world rectangle that look like light text (glyphs on a dark plate).
    int lightPixels(const yr::Rect& box) {
        // Edges are cut to whole pixels and the far edge is left out. All three channels must
        // exceed 200, so the magenta background, with green 0, does not count.
        int n = 0;
        for (int y = int(box.getMinY()); y < int(box.getMaxY()); ++y)
            for (int x = int(box.getMinX()); x < int(box.getMaxX()); ++x) {
                Color4B c = r->pixelAt(x, y);
                n += c.r > 200 && c.g > 200 && c.b > 200;
            }
        return n;
    }
    yr::Rect worldBox(const yr::Node* n) {
        yr::Size s = n->getContentSize();
        // Two opposite corners go through the node's full transform. The minimum and fabs keep the
        // size positive if a corner pair comes out swapped.
        yr::Vec2 a = n->convertToWorldSpace({0, 0}),
                 b = n->convertToWorldSpace({s.width, s.height});
        return yr::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                        std::fabs(b.y - a.y));
    }
    bool isClear(int x, int y) {
        Color4B c = r->pixelAt(x, y);
        return c.r == kClear.r && c.g == kClear.g && c.b == kClear.b;
    }
    // Bare background is recognised by this exact colour; isClear compares red, green and blue and
    // ignores alpha.
    static constexpr Color4B kClear{255, 0, 255, 255};
    std::unique_ptr<yr::OffscreenRenderer> r;
};

TEST_F(DialogsDrawTest, MessageBoxShowsItsPlateTextAndButtons) {
    auto box =
        showMsgBox(std::string("服务器连接失败，请检查网络后重试。"), E_MSG_BT_ID::ID_CANCELAndOK);
    draw();
    yr::Rect frame = worldBox(box->getRootNode().get());
    EXPECT_FALSE(isClear(int(frame.getMidX()), int(frame.getMinY()) + 4));  // the panel
    // Five pixels left of the frame the background still shows, so the box does not spill over its
    // edge.
    EXPECT_TRUE(isClear(int(frame.getMinX()) - 5, int(frame.getMidY())));
    EXPECT_GT(lightPixels(worldBox(box->getLabelNode().get())), 150);  // the Chinese text
    for (const auto& b : box->getBtns()) {
        yr::Rect bb = worldBox(b.obj.get());
        Color4B plate = r->pixelAt(int(bb.getMinX()) + 6, int(bb.getMinY()) + 6);
        EXPECT_GT(plate.r, plate.g + 60);                     // the red plate
        EXPECT_GT(lightPixels(worldBox(b.label.get())), 40);  // its word picture
    }
}

TEST_F(DialogsDrawTest, TipStackShowsPlatesWithText) {
    ui->showSystemTips(std::string("账号或密码错误"));
    ui->showSystemTips(std::string("无法连接服务器"));
    draw();
    const auto& tips = ui->getSystemTips()->getTips();
    ASSERT_EQ(tips.size(), 2u);
    for (const auto& t : tips) {
        yr::Rect b = worldBox(t.get());
        Color4B plate = r->pixelAt(int(b.getMinX()) + 3, int(b.getMidY()));
        // The translucent grey plate over the magenta clear colour.
        EXPECT_NEAR(plate.r, 103, 8);
        EXPECT_NEAR(plate.g, 61, 8);
        EXPECT_NEAR(plate.b, 121, 8);
        EXPECT_GT(lightPixels(b), 60);
    }
    // The second tip sits above the first, with one pixel of overlap allowed for rounding.
    EXPECT_GT(worldBox(tips[1].get()).getMinY(), worldBox(tips[0].get()).getMaxY() - 1);
}

TEST_F(DialogsDrawTest, LoadingCoverFillsTheScreenWithItsTextAndDots) {
    ui->showLoadingSence(10);
    // At 0.7 s all three dots are lit; a tenth later they are gone, which the second frame checks.
    advance(0.7);
    draw();
    for (auto [x, y] : {std::pair{2, 2}, {957, 637}, {480, 320}})
        EXPECT_FALSE(isClear(x, y)) << x << "," << y;
    LoadingSence* cover = ui->getLoadingSence();
    EXPECT_GT(lightPixels(worldBox(cover->font.get())), 100);  // "加载中"
    for (const auto& d : cover->point) EXPECT_GT(lightPixels(worldBox(d.get())), 20);
    advance(0.1);  // the dots have vanished
    draw();
    for (const auto& d : cover->point) EXPECT_EQ(lightPixels(worldBox(d.get())), 0);
}

}  // namespace
