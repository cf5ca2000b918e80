#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/Texture2D.h"
#include "platform/render/ShaderCache.h"
#include "src/ui/UIControl.h"
#include "src/ui/UIFactory.h"
#include "tests/src/ui/UITestScene.h"

using yr::Size;
using yr::Vec2;

namespace {

class UIFactoryTest : public UITestScene {
  protected:
    void addFrame(const std::string& name, int w, int h) {
        std::vector<uint8_t> px(size_t(std::max(w, 1)) * std::max(h, 1) * 4, 255);
        auto tex = yr::Texture2D::createFromPixels(std::max(w, 1), std::max(h, 1), px.data());
        auto f = yr::SpriteFrame::create(tex, yr::Rect(0, 0, float(w), float(h)));
        yr::SpriteFrameCache::getInstance().addSpriteFrame(f, name);
    }
    void TearDown() override {
        _DEBUG_IMAGE = false;
        UITestScene::TearDown();
    }
};

TEST_F(UIFactoryTest, TiledStripCoversTheWindowAndAZeroWidthFrameGivesNothing) {
    addFrame("strip100.png", 100, 20);
    addFrame("strip0.png", 0, 20);
    auto strip = createSpriteByCopy("strip100.png");
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->getChildrenCount(), 11u);  // q = 960 / 100 + 1 = 10.6, then 11.6
    EXPECT_FLOAT_EQ(strip->getContentSize().width, 1160);
    EXPECT_FLOAT_EQ(strip->getChildren()[10]->getPositionX(), 1000);
    EXPECT_EQ(createSpriteByCopy("strip0.png"), nullptr);
    EXPECT_EQ(createSpriteByCopy("no_such_frame.png"), nullptr);
}

TEST_F(UIFactoryTest, MissingPicturesGiveNothing) {
    EXPECT_EQ(createSpriteWithFrameName("no_such_frame.png", Size(10, 10)), nullptr);
    _DEBUG_IMAGE = true;
    EXPECT_EQ(createScale9SpriteWithFrameName(""), nullptr);
    EXPECT_EQ(createSpriteWithFrameName("no_such_frame.png"), nullptr);  // no loose file either
    _DEBUG_IMAGE = false;
    addFrame("pic.png", 40, 20);
    auto s = createSpriteWithFrameName("pic.png", Size(80, 10));
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->getScaleX(), 2);
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.5f);
    EXPECT_EQ(s->getContentSize(), Size(40, 20));

    yr::LogCapture log;
    EXPECT_EQ(createButtonWithFramename(std::nullopt), nullptr);
    EXPECT_EQ(createButtonWithFramename(std::string("gone.png")), nullptr);
    EXPECT_EQ(createEditBoxWithSizeAndBackground(Size(0, 0), std::string("pic.png")), nullptr);
    EXPECT_TRUE(log.contains("create Button Error:normalFrameName is nil"));
    EXPECT_TRUE(log.contains("create Button Error:normalsprite is nil gone.png"));
    EXPECT_TRUE(log.contains("createEditBoxWithSizeAndBackground failed."));
}

TEST_F(UIFactoryTest, ButtonsTakeThePreferredSizeAndTheUIScale) {
    yr::VisibleRect::setScale(1.5f);
    addFrame("plate.png", 60, 30);
    auto b = createButtonWithFramename(std::string("plate.png"), std::nullopt, Size(100, 40));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getPreferredSize(), Size(100, 40));
    EXPECT_FLOAT_EQ(b->getScale(), 1.5f);
}

// Touch scenarios of the long-press button: (what happens, presses, long presses).
TEST_F(UIFactoryTest, LongPressButtonPressesOncePerTouchOnReleaseInside) {
    addFrame("btn.png", 60, 40);
    struct Case {
        const char* name;
        std::function<void(yr::TouchDispatcher&, Vec2 in, Vec2 out)> touch;
        int presses;
        bool repeats;
    };
    auto hold = [this](double s) { advance(s); };
    const std::vector<Case> cases = {
        {"short tap",
         [&](auto& t, Vec2 in, Vec2) {
             t.touchBegan(1, in);
             hold(0.2);
             t.touchEnded(1, in);
         },
         1, false},
        {"held",
         [&](auto& t, Vec2 in, Vec2) {
             t.touchBegan(1, in);
             hold(0.6);
             t.touchEnded(1, in);
         },
         0, true},
        {"dragged out, released out",
         [&](auto& t, Vec2 in, Vec2 out) {
             t.touchBegan(1, in);
             hold(0.1);
             t.touchMoved(1, out);
             t.touchEnded(1, out);
         },
         0, false},
        {"cancelled",
         [&](auto& t, Vec2 in, Vec2) {
             t.touchBegan(1, in);
             hold(0.1);
             t.touchCancelled(1, in);
         },
         0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int presses = 0, repeats = 0;
        auto b = createLongPressButton(
            "btn.png", "btn.png", [&] { ++presses; }, [&] { ++repeats; });
        ui->getUIRootNode()->addChild(b);
        b->setPosition(300, 300);
        c.touch(touches(), centreOf(b.get()), Vec2(900, 600));
        int afterRelease = repeats;
        advance(1);
        EXPECT_EQ(presses, c.presses);
        EXPECT_EQ(repeats > 0, c.repeats);
        EXPECT_EQ(repeats, afterRelease);  // nothing repeats after the touch ended
        b->removeFromParent();
    }
    // Destroyed while held: its timers go with it.
    int repeats = 0;
    {
        auto b = createLongPressButton("btn.png", "btn.png", nullptr, [&] { ++repeats; });
        ui->getUIRootNode()->addChild(b);
        b->setPosition(300, 300);
        touches().touchBegan(1, centreOf(b.get()));
        advance(0.5);
        ASSERT_GT(repeats, 0);
        b->removeFromParent();
    }
    settle();
    int before = repeats;
    advance(1);
    EXPECT_EQ(repeats, before);
}

TEST_F(UIFactoryTest, GreyAndColourSwitchTheSpritesProgram) {
    addFrame("g.png", 8, 8);
    auto a = createSpriteWithFrameName("g.png");
    auto b = createSpriteWithFrameName("g.png");
    UIControl::SpriteSetGray(a.get(), b.get());
    EXPECT_EQ(a->getShaderProgram()->effect, yr::DrawEffect::Gray);
    EXPECT_EQ(b->getShaderProgram()->effect, yr::DrawEffect::Gray);
    UIControl::SpriteSetColor(a.get(), nullptr);
    EXPECT_EQ(a->getShaderProgram(), yr::ShaderCache::getInstance().standard());
    EXPECT_EQ(b->getShaderProgram()->effect, yr::DrawEffect::Gray);
}

TEST_F(UIFactoryTest, AnimateRunsEveryFrameFromFirstToLast) {
    for (int i = 0; i <= 11; ++i) addFrame("walk" + std::to_string(i) + ".png", 8 + i, 8);
    auto s = createSpriteWithFrameName("walk0.png");
    ui->getGameRootNode()->addChild(s);
    auto anim = createAnimate("walk", 11, 0.1f);
    ASSERT_TRUE(anim);
    EXPECT_NEAR(anim->getDuration(), 1.2, 1e-5);
    s->runAction(anim);
    advance(1.15);
    EXPECT_FLOAT_EQ(s->getContentSize().width, 8 + 11);
}

}  // namespace
