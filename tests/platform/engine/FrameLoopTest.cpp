#include <gtest/gtest.h>

#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/render/OffscreenRenderer.h"

namespace yr {
namespace {

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance().setClock(&clock);
        renderer = OffscreenRenderer::create(64, 64);
        scene = Node::create();
        Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        Director::getInstance().reset();
        Director::getInstance().setRenderer(nullptr);
        Director::getInstance().setClock(nullptr);
    }
    ManualClock clock;
    std::unique_ptr<OffscreenRenderer> renderer;
    Node::Ptr scene;
};

TEST_F(FrameLoopTest, StaticScreenDrawsOnceThenSleepsUntilSomethingIsDue) {
    FrameLoop loop(renderer.get(), 60);
    loop.setIdleCapMicros(1'000'000);
    loop.step();
    EXPECT_EQ(loop.framesDrawn(), 1u);
    // Nothing changed, nothing scheduled: no frame, the longest sleep.
    EXPECT_EQ(loop.step(), 1'000'000);
    EXPECT_EQ(loop.framesDrawn(), 1u);

    // A timer 0.5 s away: sleep exactly until it.
    bool fired = false;
    Director::getInstance().scheduler().scheduleOnce([&] { fired = true; }, 0.5f);
    EXPECT_EQ(loop.step(), 500'000);
    clock.advanceMicros(500'000);
    loop.step();
    EXPECT_TRUE(fired);
    EXPECT_EQ(loop.framesDrawn(), 1u);  // a timer alone draws nothing

    // A change draws the next pass, then the loop idles again; with a timer due sooner than a
    // frame it still waits a whole frame (the 60 fps cap).
    scene->setPosition(1, 1);
    Director::getInstance().scheduler().scheduleOnce([] {}, 0.001f);
    EXPECT_EQ(loop.step(), loop.frameIntervalMicros());
    EXPECT_EQ(loop.framesDrawn(), 2u);
}

TEST_F(FrameLoopTest, ParticlesKeepTheLoopDrawingEveryFrameUntilTheyAreGone) {
    ParticleConfig c;
    c.emissionRate = 10;
    c.life = 0.25f;
    c.duration = 0.5f;
    auto ps = ParticleSystem::createWithConfig(c);
    scene->addChild(ps);
    FrameLoop loop(renderer.get(), 60);
    const int64_t frame = loop.frameIntervalMicros();
    int frames = 0;
    for (; frames < 120; ++frames) {
        int64_t sleep = loop.step();
        EXPECT_EQ(sleep, frame);
        clock.advanceMicros(frame);
        if (!ps->isActive() && ps->getParticleCount() == 0) break;
    }
    EXPECT_GE(frames, 40);  // 0.5 s emitting + 0.25 s of life, at 60 a second
    EXPECT_LT(frames, 50);
    EXPECT_GE(loop.framesDrawn(), uint64_t(frames));
    // Removing the emitter with cleanup stops its timer: the loop can idle again.
    ps->removeFromParent();
    loop.step();
    EXPECT_GT(loop.step(), frame);
}

// A spinner left turning inside a hidden group keeps its time but draws nothing, so a static
// screen over it idles; shown again, it draws every frame.
TEST_F(FrameLoopTest, ActionsInsideAHiddenGroupKeepTheirTimeAndDrawNothing) {
    auto group = Node::create();
    auto spinner = Node::create();
    group->addChild(spinner);
    scene->addChild(group);
    spinner->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    bool fired = false;
    spinner->runAction(
        Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { fired = true; })}));
    FrameLoop loop(renderer.get(), 60);
    const int64_t frame = loop.frameIntervalMicros();
    loop.step();
    clock.advanceMicros(frame);
    loop.step();
    EXPECT_EQ(loop.framesDrawn(), 2u);  // turning on screen: a frame each pass

    group->setVisible(false);
    loop.step();  // the frame it disappears from
    const uint64_t drawn = loop.framesDrawn();
    for (int i = 0; i < 40; ++i) {
        clock.advanceMicros(frame);
        EXPECT_EQ(loop.step(), frame);  // still timed at the frame rate
    }
    EXPECT_EQ(loop.framesDrawn(), drawn);
    EXPECT_TRUE(fired);  // 0.5 s passed while hidden
    EXPECT_GT(spinner->getRotation(), 0.0f);

    group->setVisible(true);
    loop.step();
    clock.advanceMicros(frame);
    loop.step();
    EXPECT_EQ(loop.framesDrawn(), drawn + 2);
}

TEST(ParticleSystemTest, EmitsAtItsRateAgesAndPausesWhileDetached) {
    ManualClock clock;
    Director::getInstance().setClock(&clock);
    auto scene = Node::create();
    Director::getInstance().runWithScene(scene);
    ParticleConfig c;
    c.emissionRate = 20;
    c.life = 1;
    c.speed = 100;
    c.angle = 90;  // straight up
    c.gravity = Vec2(0, -100);
    auto ps = ParticleSystem::createWithConfig(c);
    ps->setPosition(10, 10);
    scene->addChild(ps);
    Director::getInstance().advance(0.5, 0.05);
    EXPECT_EQ(ps->getParticleCount(), 10u);
    Director::getInstance().advance(1.0, 0.05);  // the first ones died at 1 s
    EXPECT_EQ(ps->getParticleCount(), 20u);

    // Detached: no time passes for it.
    ps->removeFromParentAndCleanup(false);
    Director::getInstance().advance(5.0, 0.05);
    EXPECT_EQ(ps->getParticleCount(), 20u);
    scene->addChild(ps);
    ps->stopSystem();
    Director::getInstance().advance(1.05, 0.05);
    EXPECT_EQ(ps->getParticleCount(), 0u);

    auto bad = parseParticleConfig(R"({"maxParticles": 0})");
    EXPECT_EQ(bad.error, "\"maxParticles\" out of range");
    bad = parseParticleConfig(R"({"gravity": [1]})");
    EXPECT_EQ(bad.error, "\"gravity\" is not [x, y]");
    auto good = parseParticleConfig(R"({"emissionRate": 5, "positionType": "free",
                                         "startColor": [1, 0.5, 0, 1]})");
    ASSERT_TRUE(good.config) << good.error;
    EXPECT_FALSE(good.config->relative);
    EXPECT_FLOAT_EQ(good.config->startColor.g, 0.5f);
    Director::getInstance().reset();
    Director::getInstance().setClock(nullptr);
}

}  // namespace
}  // namespace yr
