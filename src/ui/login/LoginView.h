#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/ControlButton.h"
#include "platform/engine/EditBox.h"
#include "platform/engine/Sprite.h"
#include "platform/native/YRCheckBox.h"
#include "src/LoginGameDef.h"
#include "src/ui/LoginBaseUI.h"

// The account login screen: account and password boxes pre-filled with the remembered account,
// a remember box and the login button that hands both texts to the login manager. It also holds
// the option settings record (sound and display switches) kept in the user defaults.
class LoginView : public LoginBaseUI {
  public:
    using Ptr = std::shared_ptr<LoginView>;

    // The option settings record; flags are Setting_checkStatus values.
    struct OptionConfig {
        int voiceValue = 50;
        int musicValue = 50;
        int voiceOff = Setting_checkStatus::FALSE;
        int musicOff = Setting_checkStatus::FALSE;
        int IsShowOtherPlayer = Setting_checkStatus::TRUE;
        int IsShowEffect = Setting_checkStatus::TRUE;
        int IsShowPlayerName = Setting_checkStatus::TRUE;
        bool operator==(const OptionConfig&) const = default;
    };

    static Ptr create();
    LoginView();

    bool hasOnEnter() const override { return true; }
    void onEnter(const yr::Value& arg) override;

    // The remembered account name and password ("" when absent).
    std::pair<std::string, std::string> getLastTimeUserNameAndPwd() const;

    // The record: read from the user defaults on the first call, checked on every call.
    const OptionConfig& setOptionConfig();
    void saveOptionConfig(OptionConfig config);
    static OptionConfig& checkOptionConfig(OptionConfig& config);
    static void writeOptionConfig(OptionConfig config);
    static OptionConfig getDefaultOptionConfig() { return OptionConfig{}; }

    // The two optional buttons (the screen does not build them).
    void registerAccount();
    void accountSecurity();

    yr::Sprite::Ptr bg;
    yr::Node::Ptr userNameRow, passwordRow;
    yr::EditBox::Ptr userNameBox, passwordBox;
    yr::YRCheckBox::Ptr rememberBox;
    yr::ControlButton::Ptr loginBtn, registerBtn, securityBtn;
    std::optional<OptionConfig> optionConfig;

  private:
    yr::Node::Ptr makeRow(const std::string& caption, yr::EditBox::Ptr& box,
                          const std::string& name);
    yr::ControlButton::Ptr makeButton(const std::string& caption, const std::string& name);
    void onLoginPressed();
};
