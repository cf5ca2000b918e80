#include "platform/engine/Log.h"
#include "src/LoginGameDef.h"
#include "src/object/manager/LoginUi.h"

// Until the UI framework's manager is wired here, boxes open through showMsgBox (one OK) and the
// overlay calls are logged.
LoginUi LoginUi::defaults() {
    LoginUi ui;
    ui.msgBox = [](const std::string& text, const std::vector<Button>&, std::function<void(int)>) {
        showMsgBox(text);
    };
    ui.tip = [](const std::string& text) { yr::log("[tip]  " + text); };
    ui.showLoadingHUD = [](float s) { yr::log("[ui]  showLoadingHUD " + std::to_string(s)); };
    ui.hideLoadingHUD = [] { yr::log("[ui]  hideLoadingHUD"); };
    ui.hideLoadingSence = [] { yr::log("[ui]  hideLoadingSence"); };
    ui.isShowing = [](const std::string&) { return false; };
    ui.clearSystemTips = [] {};
    return ui;
}
