#pragma once
#include <memory>
#include <string>

#include "platform/engine/ControlButton.h"
#include "platform/engine/Sprite.h"
#include "platform/native/YRLabel.h"
#include "platform/native/YRRichLabel.h"
#include "src/ui/LoginBaseUI.h"

// The first screen: what the client is doing while the packages are prepared and the server
// list is fetched, the versions, and the start button once the list is there. A failed fetch
// offers retry or exit.
class GetServerListHUDView : public LoginBaseUI {
  public:
    using Ptr = std::shared_ptr<GetServerListHUDView>;
    static Ptr create();
    GetServerListHUDView();
    ~GetServerListHUDView() override;

    bool hasOnEnter() const override { return true; }
    void onEnter(const yr::Value& arg) override;

    void startInit();
    void startGetServerList();
    void showSDKLoginTips();
    void getServerList(int code);
    void reGetServerList();
    void showServerListDataError();
    void showGetServerListFail();

    // Channel codes that show no logo.
    static bool hidesLogo(int qdCode1);
    // The older of the two packages' version texts.
    static std::string resourceVersionText();

    // Parts of the screen.
    yr::YRLabel::Ptr statusLabel;
    yr::Node::Ptr loadingGroup;
    yr::Sprite::Ptr loadingSprite;
    yr::ControlButton::Ptr startBtn;
    yr::Sprite::Ptr logo;
    yr::YRRichLabel::Ptr contactLabel;

    static constexpr const char* kLogoPicture = "loginUi/login/login_logo.png";

  private:
    void showStatus(int word, float yOffset);
    void showFailBox(int word);
    void createStartButtonAndLogo();
};
