#pragma once
#include <vector>

#include "src/common/ScriptObjects.h"

class UIManager;

// Views and dialogs of the UI manager for the main game scripts: registerUI (a script view
// table), showUI, hideUI, showEditBox, showPopupMenu, showPromptBox (docs/main-game.md).
namespace ScriptDialogs {

// The methods of UIManager.Instance (installed with the other UI calls).
std::vector<ScriptObjects::Method<UIManager>> methods();

}  // namespace ScriptDialogs
