#pragma once

// The main-view stack of the UI manager for the main game scripts: UIManager.Instance:
// showGameRootNode, show, getUiCount, getUIByType, getTopUI, closeUI, closeTopUI, closeUIByType,
// reopenUI, reopen, closeAllUI, showWnd, hideWnd. A component is a script table with
// create(...), whose instances answer getType(); each instance gets a node of its own.
namespace ScriptMainView {

void install();

}  // namespace ScriptMainView
