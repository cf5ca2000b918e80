#pragma once
#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/engine/TouchDispatcher.h"

namespace yr {

// A running scene on the manual clock, and the touch dispatcher to inject into.
class ControlTestScene : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::getInstance().setClock(&clock);
        scene = Node::create();
        scene->setContentSize({960, 640});
        Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        Director::getInstance().reset();
        Director::getInstance().setClock(nullptr);
    }
    TouchDispatcher& touches() { return Director::getInstance().touchDispatcher(); }
    ManualClock clock;
    Node::Ptr scene;
};

}  // namespace yr
