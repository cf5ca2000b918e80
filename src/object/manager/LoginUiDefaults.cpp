/*
 * Wires the login's UI requests to the UI manager and its message boxes. Each function looks up
 * UIManager::Instance when it is called, so the table can be built before the manager exists.
 * Without a manager only tip writes a log line; the hide, show and clear calls do nothing and
 * isShowing answers false.
 */
#include <algorithm>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "src/LoginGameDef.h"
#include "src/object/manager/LoginUi.h"
#include "src/ui/MessageBox.h"
#include "src/ui/UIManager.h"

namespace {
constexpr float kTipMargin = 40;  // each side of a wrapped tip
}  // namespace

// The UI manager and its message boxes; before the manager exists the calls are logged.
LoginUi LoginUi::defaults() {
    LoginUi ui;
    ui.msgBox = [](const std::string& text, const std::vector<Button>& buttons, std::function<void(int)> onPress) {
        auto box = showMsgBox(text);
        // With no box there is nothing to press, so onPress is never called.
        if (!box) return;
        std::vector<MsgButton> list;
        for (const auto& b : buttons) list.push_back({b.label, b.id});
        box->setBtns(list);
        box->setNotify([onPress](const yr::Value&, const std::string&, int id) {
            if (onPress) onPress(id);
        });
    };
    ui.tip = [](const std::string& text) {
        if (!UIManager::Instance) {
            yr::log("[tip]  " + text);
            return;
        }
        // A long text wraps within the screen instead of running past its edges.
        float width = yr::Director::getInstance().getVisibleSize().width - 2 * kTipMargin;
        // The margins come off both sides: a width of 800 leaves 720. On a screen narrower than
        // the margins the result would be negative, so it is held at 1 or more.
        UIManager::Instance->showSystemTips(TipsMessage(text), std::nullopt, std::nullopt,
                                            std::nullopt, yr::Size(std::max(width, 1.0f), 0));
    };
    ui.showLoadingHUD = [](float s) {
        if (UIManager::Instance) UIManager::Instance->showLoadingHUD(s);
    };
    ui.hideLoadingHUD = [] {
        if (UIManager::Instance) UIManager::Instance->hideLoadingHUD();
    };
    ui.hideLoadingSence = [] {
        if (UIManager::Instance) UIManager::Instance->hideLoadingSence();
    };
    ui.isShowing = [](const std::string& key) { return UIManager::Instance && UIManager::Instance->isShowing(key); };
    ui.clearSystemTips = [] {
        if (UIManager::Instance) UIManager::Instance->clearSystemTips();
    };
    return ui;
}
