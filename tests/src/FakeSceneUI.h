/*
 * Takes the place of the current SceneUI for as long as it lives, hands out three plain nodes as
 * roots, and records clear and cover calls in order.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "src/scene/SceneUI.h"

// The UI manager's part the scenes use: three roots, clear and the loading cover, recorded.
class FakeSceneUI : public SceneUI {
public:
    FakeSceneUI() { SceneUI::setCurrent(this); }
    ~FakeSceneUI() override { SceneUI::setCurrent(nullptr); }
    yr::Node::Ptr getGameRootNode() override { return game; }
    yr::Node::Ptr getUIRootNode() override { return ui; }
    yr::Node::Ptr getDialogRootNode() override { return dialog; }
    void clear(bool detach) override {
        calls.push_back(std::string("clear:") + (detach ? "true" : "false"));
        if (!detach) return;
        // The roots leave their parents without cleanup.
        for (auto& n : {game, ui, dialog}) n->removeFromParentAndCleanup(false);
    }
    // Fractions are cut off, so 2.9 is recorded as "cover:2".
    void showLoadingSence(float s) override { calls.push_back("cover:" + std::to_string(int(s))); }

    yr::Node::Ptr game = yr::Node::create(), ui = yr::Node::create(), dialog = yr::Node::create();
    std::vector<std::string> calls;
};
