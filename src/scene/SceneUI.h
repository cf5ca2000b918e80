#pragma once
#include "platform/engine/Node.h"

// What the scenes need of the UI manager: its three roots, clearing, the loading cover. The UI
// manager implements it and registers itself with setCurrent when it is made.
class SceneUI {
public:
    virtual ~SceneUI() = default;
    virtual yr::Node::Ptr getGameRootNode() = 0;
    virtual yr::Node::Ptr getUIRootNode() = 0;
    virtual yr::Node::Ptr getDialogRootNode() = 0;
    // Hides every view, empties the dialog layer and the game root; with true also detaches the
    // three roots from their scene.
    virtual void clear(bool detachRoots) = 0;
    virtual void showLoadingSence(float seconds) = 0;

    static SceneUI* current();
    static void setCurrent(SceneUI* ui);
};
