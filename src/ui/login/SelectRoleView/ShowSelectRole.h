#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Geometry.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Value.h"

class SelectRoleView;
class LoginRoleObject;

// The three-slot role carousel of the role selection screen: the first three entries of the
// role list, the centre one selected. Drags and swipes rotate the slots, a tap on a side figure
// brings it to the centre, a tap on the centre enters the game or opens role creation. A plain
// object with its own layer, owned by its screen and rebuilt on every show.
class ShowSelectRole {
  public:
    static constexpr int LEFTDIR = 1;
    static constexpr int RIGHTDIR = 2;
    // Scale of a side figure (the centre one has 1); not the global G_setScale(node).
    static constexpr float G_setScale = 0.8f;
    static constexpr float G_RoleOffsetX = 330;
    static constexpr float G_RoleMoveY = 100;
    static constexpr float kLayerHeight = 500;
    static constexpr float kSwipe = 0.6f * G_RoleOffsetX;  // 198
    static constexpr float kTapTolerance = 10;
    static constexpr float kDragRange = 300;
    static constexpr float kMoveTime = 0.2f;
    static constexpr float kRegrowTime = 0.1f;
    static constexpr float kFadeTime = 0.3f;
    // Action tags: moves and scales are stopped by a snap-back, the fade never is.
    static constexpr int kMoveTag = 5107;
    static constexpr int kFadeTag = 5108;

    // Slot (centre, left, right) -> offset of the figure's centre from the touch layer's centre.
    static const std::array<yr::Vec2, 3> HeroOffsetPos_Table;
    struct FigureRow {
        int profession, gender;
        const char* figure;
        const char* title;
    };
    static const std::array<FigureRow, 6> ProfessionGender_Table;
    static constexpr const char* kEmptyFigure = "role_modelCreateRole.png";
    static constexpr const char* kPlate = "role_fontBg.png";

    struct ModelPicture {
        std::string figure;
        std::optional<std::string> title;  // none for the empty figure
    };
    // The figure and title frames for a role; the empty figure without a role or a row.
    static ModelPicture getModelSpriteName(const LoginRoleObject* role);
    // "<level><Words[10063]>", or Words[26512] filled with rebirth level and count.
    static std::string levelText(const LoginRoleObject& role);

    explicit ShowSelectRole(SelectRoleView* parent);
    ~ShowSelectRole();
    ShowSelectRole(const ShowSelectRole&) = delete;
    ShowSelectRole& operator=(const ShowSelectRole&) = delete;

    std::shared_ptr<yr::Layer> getRootNode() const { return rootNode; }
    int getClickHeroIndex() const { return Click; }
    yr::Value getClickHeroId() const;
    void changeBtnState();
    void selectRole() { changeBtnState(); }
    // Empties the figure made for the role with that id, then updates the buttons.
    void RemoveRole(const yr::Value& heroId);

    // The touch handler of the touch layer (world point); 1 claims.
    bool touchHander(const std::string& event, float x, float y);
    // Figure in a slot (1 centre, 2 left, 3 right).
    yr::Sprite::Ptr figureAt(int slot) const { return heroModelList[size_t(slot - 1)]; }
    yr::Vec2 homeOf(int slot) const {
        return {heroPosX[size_t(slot - 1)], heroPosY[size_t(slot - 1)]};
    }
    bool isLocked() const { return isPlayAction; }

    // Fields.
    SelectRoleView* selectRoleView;
    std::shared_ptr<yr::Layer> rootNode;
    std::shared_ptr<yr::Layer> scrollNode;
    float scale;
    yr::Vec2 point;
    bool touchBegun = false;  // a touch has begun (point is its start)
    int dir = 0;
    int Click = 1;
    bool isPlayAction = false;
    std::array<yr::Sprite::Ptr, 3> heroModelList;
    std::array<float, 3> heroPosX{}, heroPosY{};
    // The role id each figure was made for, by its tag (1 to 3); nil once emptied.
    std::array<yr::Value, 3> figureRoleId;

  private:
    void showScrollView();
    void runMove(float x, float y);
    void runBack();
    void runAsCicle(int direction);
    void runLeft();
    void runRight();
    void rotate(bool left);
    // Moves and scales one figure towards a slot's home.
    void moveTo(const yr::Sprite::Ptr& fig, int slot, float toScale, float scaleTime);
    void wrapAround(const yr::Sprite::Ptr& fig, int flag, int slot);
    void ClickDown(float x, float y);
    void emptyFigure(const yr::Sprite::Ptr& fig);
    static void stopMoves(const yr::Sprite::Ptr& fig);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
