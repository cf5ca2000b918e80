#pragma once
#include <vector>

#include "src/common/ScriptObjects.h"

class UIManager;

// The main-view stack of the UI manager for the main game scripts: UIManager.Instance:
// showGameRootNode, show, getUiCount, getUIByType, getTopUI, closeUI, closeTopUI, closeUIByType,
// reopenUI, reopen, closeAllUI, showWnd, hideWnd. A component is a script table with
// create(...), whose instances answer getType(); each instance gets a node of its own.
namespace ScriptMainView {

// The methods of UIManager.Instance (installed with the other UI calls).
std::vector<ScriptObjects::Method<UIManager>> methods();

}  // namespace ScriptMainView
