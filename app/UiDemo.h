#pragma once
#include <string>

namespace app {

// --ui-demo: the UI framework on its own, with the placeholder art under `artDir`: a message box
// over the loading cover, a spinner and a stack of tips, all with Chinese texts.
void runUiDemo(const std::string& artDir);

}  // namespace app
