#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Clock.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"
#include "src/gameevent/EventSystem.h"
#include "src/ui/UIManager.h"

// The UI manager's three roots on a running scene, the manual clock, the generated placeholder
// art, and the event system the tips need.
class UITestScene : public ::testing::Test {
  protected:
    void SetUp() override {
        static bool searchPath = false;
        if (!searchPath) {
            yr::FileUtils::getInstance().addSearchPath(std::string(LOGIN_BINARY_DIR) + "/assets");
            searchPath = true;
        }
        auto& d = yr::Director::getInstance();
        d.setClock(&clock);
        d.setWinSize({960, 640});
        GlobalEventSystem = std::make_unique<EventSystem>();
        ui = UIManager::New();
        scene = yr::Scene::create();
        for (const auto& root :
             {ui->getGameRootNode(), ui->getUIRootNode(), ui->getDialogRootNode()})
            scene->addChild(root);
        d.runWithScene(scene);
    }
    void TearDown() override {
        UIManager::destroy();
        auto& d = yr::Director::getInstance();
        d.reset();
        d.setClock(nullptr);
        GlobalEventSystem.reset();
        yr::VisibleRect::setScale(1);
    }
    yr::TouchDispatcher& touches() { return yr::Director::getInstance().touchDispatcher(); }
    void advance(double s) { yr::Director::getInstance().advance(s); }
    // One frame with no time passing: deferred releases happen.
    void settle() { yr::Director::getInstance().tick(0); }
    // The centre of a node in world space.
    static yr::Vec2 centreOf(const yr::Node* n) {
        yr::Size s = n->getContentSize();
        return n->convertToWorldSpace(yr::Vec2(s.width / 2, s.height / 2));
    }
    void tapOn(const yr::Node* n) { touches().tap(centreOf(n)); }

    yr::ManualClock clock;
    UIManager* ui = nullptr;
    yr::Node::Ptr scene;
};

// A plain view with optional enter/exit hooks that count their calls.
class ProbeView : public LoginBaseUI {
  public:
    explicit ProbeView(float w = 400, float h = 300, bool hooks = true) : hooks_(hooks) {
        rootNode->setContentSize({w, h});
    }
    bool hasOnEnter() const override { return hooks_; }
    void onEnter(const yr::Value& arg) override {
        ++enters;
        lastArg = arg;
        if (onEnterFn) onEnterFn();
    }
    bool hasOnExit() const override { return hooks_; }
    void onExit() override {
        ++exits;
        if (onExitFn) onExitFn();
    }
    int enters = 0, exits = 0;
    yr::Value lastArg;
    std::function<void()> onEnterFn, onExitFn;

  private:
    bool hooks_;
};
