#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/ControlButton.h"
#include "platform/engine/EditBox.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TouchDispatcher.h"
#include "src/ui/LoginBaseUI.h"
#include "src/ui/login/CreateNewRoleView/RoleNameCheck.h"

inline constexpr int eButtonModelRoleBoyZhanShiTag = 100;
inline constexpr int eButtonModelRoleBoyFaShiTag = 101;
inline constexpr int eButtonModelRoleBoyDaoShiTag = 102;
inline constexpr int eButtonModelRoleGirlTag = 200;
inline constexpr int eButtonCreateRoleRandomTag = 300;
inline constexpr int eButtonCreateRoleBoyTag = 400;

// Role creation: six profession-and-gender heads on a panel, the figure and description of the
// chosen one, a random name the player may edit or redraw, and the create button that checks the
// name and sends the creation request. Touches and texts keep their state between shows.
class CreateNewRoleView : public LoginBaseUI {
  public:
    using Ptr = std::shared_ptr<CreateNewRoleView>;

    struct ProfessionGenderRow {
        int profession;  // 1 warrior, 2 mage, 3 taoist
        int gender;      // 1 male, 2 female
        const char* head;
    };
    struct ModelRow {
        const char* figure;
        const char* title;  // the carousel's profession title; not shown here
        const char* description;
    };
    static constexpr int kRows = 6;
    static const std::array<ProfessionGenderRow, kRows> ProfessionGender_Table;
    static const std::array<ModelRow, kRows> ProfessionGenderModel_Table;

    // Redraws of one setHeroName before it gives up on the keyword test.
    static constexpr int kMaxNameDraws = 64;
    static constexpr float kCoverSeconds = 30;
    static constexpr float kHeadPressScale = 0.95f, kHeadPressSeconds = 0.05f;
    static constexpr const char* kBackground = "loginUi/login/selectRoleBg.jpg";
    static constexpr const char* kFog = "loginUi/login/role_fog1.png";

    static Ptr create();
    CreateNewRoleView();
    ~CreateNewRoleView() override;

    bool hasOnEnter() const override { return true; }
    void onEnter(const yr::Value&) override;

    std::string setHeroName();
    void ClickBtn(int index);
    std::string getRandomString();
    static bool isKeyWord(const std::string& name);
    void showRoleModel();
    const ModelRow& getMoedelSpriteName(int index) const;
    void registerAttackTouchHandler(
        const yr::Node::Ptr& node, int index,
        std::function<bool(const std::string&, float, float, int)> func);
    bool touchHandlerabc(const std::string& event, float x, float y, int index);
    void onHeadTouchBegan(int index);
    void onHeadTouchEnded(int index);
    void setNewGuidelinesBegin();
    // The create button's steps: the checks, then the creation request.
    void createRole();
    // The selection screen's background pan and fog drift, which this screen never starts.
    void moveBackGroundAction();
    void playFogAction();

    float scale = 1;
    int CilckProfessionGender = 0;  // 1 to 6 once built
    std::array<yr::Sprite::Ptr, kRows> ProfessionGenderBtnBg{}, ProfessionGenderBtn{};
    std::array<std::shared_ptr<yr::Layer>, kRows> menuLayer{};
    std::shared_ptr<LoginBaseUI> frame;
    yr::EditBox::Ptr pRoleNameEdit;
    std::string randomName;
    yr::Sprite::Ptr roleModel, description;
    yr::ControlButton::Ptr enterGameBtn, randomBtn, backBtn;
    yr::Sprite::Ptr bg;
    std::array<yr::Sprite::Ptr, 2> fog{};

  private:
    void buildPanel();
    void buildHeads();
    void buildDressing();
    void buildNameBar();
    void buildButtons();
    yr::ControlButton::Ptr button(const char* frame, const char* name, std::function<void()> fn);
};
