#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ControlButton.h"
#include "platform/engine/Sprite.h"
#include "src/ui/LoginBaseUI.h"
#include "src/ui/login/SelectRoleView/ShowSelectRole.h"

// The role selection screen: the account's roles on the chosen server in the carousel, the
// enter or create button for the centre slot, the way back to the full server list, and the
// drifting fog over a panning background.
class SelectRoleView : public LoginBaseUI {
  public:
    using Ptr = std::shared_ptr<SelectRoleView>;
    static Ptr create();
    SelectRoleView();
    ~SelectRoleView() override;

    bool hasOnEnter() const override { return true; }
    void onEnter(const yr::Value& arg) override;
    bool hasOnExit() const override { return true; }
    void onExit() override {}

    void EventVisiableBtnfunc(bool bVisiable);
    void EventEnterGame() { enterGame(); }
    void EventCreateRole() { createRole(); }
    void EventDeleteRolefunc(const yr::Value& heroId);
    void changeBtnState();
    void setPlayGameBtnVisible(bool b);
    void setPlayCrateRoleVisible(bool b);
    void setPlayRemoveRoleVisible(bool b);
    void enterGame();
    void createRole();
    // The delete confirmation: a box with an edit field; "ok" in any case deletes the centre role.
    void RemoveRole();
    void checkInPut(const std::string& text);
    // Restarts the fog drift.
    void playAgainAction();

    // A drift row: start offset as a multiple of the visible width, and the time to cross.
    struct FogRow {
        float startWidths;
        float seconds;
    };
    static const std::array<FogRow, 4> FogActionList;
    // How far the background pans each way: half of what its scaled width exceeds the screen.
    static float panDistance(float scaledWidth, float visibleWidth);

    static constexpr const char* kBackground = "loginUi/login/selectRoleBg.jpg";
    static constexpr const char* kFog = "loginUi/login/role_fog1.png";
    static constexpr const char* kParticle = "particleSystem/UpPoint.plist";
    static constexpr float kPanSeconds = 40;
    static constexpr float kCoverSeconds = 30;
    static constexpr float kDeleteSpinnerSeconds = 10;

    // Fields.
    float scale;
    yr::Sprite::Ptr bg;
    std::vector<yr::Sprite::Ptr> fogList;
    std::unique_ptr<ShowSelectRole> showSelectRole;
    yr::ControlButton::Ptr enterGameBtn, enterCrateRole, enterRemoveRole;
    bool unFirstEnter = false;

  private:
    void buildBackground();
    void buildFog();
    yr::ControlButton::Ptr roleButton(const char* label, const char* name);
    void buildButtons();
};
