#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Sprite.h"
#include "platform/engine/Value.h"
#include "platform/native/YRTabView.h"
#include "platform/native/YRTableView.h"
#include "src/ui/LoginBaseUI.h"

// The skill show test view: a table of the main game's skills, profession tabs that load the
// profession's model on the hero, an attack button that shows the selected skill from the hero
// on a test monster, and the test monsters.
class SkillShowTestView : public LoginBaseUI {
  public:
    static constexpr const char* kTargetMonster = "testMonster_3_1";
    static constexpr const char* kTransportSkill = "skill_zs_5";
    // Effect kinds of a skill use.
    enum EffectType { Transport = 1, CriticalHit = 2, HitPoints = 3, Healing = 4, Death = 5 };

    static std::shared_ptr<SkillShowTestView> create();
    SkillShowTestView();
    ~SkillShowTestView() override;

    void initTableView();
    void buildSkillList();
    yr::Node::Ptr createSkillView(const std::string& refId, const std::string& icon,
                                  const std::string& name);
    yr::YRTableViewCell::Ptr createCell(yr::YRTableView* table, int index);
    void selectSkill(int index);
    void initProfessionIdChoiceBar();
    void chooseProfession(int professionId);
    void initSkillUseBtn();
    void useSkill();
    // The effect of one use: owner kind and id, type and parameter; nothing for a transport the
    // hero's direction does not allow.
    std::optional<yr::Value> createSkillEffect(const std::string& refId, int owner, int effectType);
    void createPlayer();

    struct SkillEntry {
        yr::Node::Ptr node;
        yr::Sprite::Ptr marker;
        std::string refId;
        bool needsCell = true;
    };
    struct Selected {
        std::string refId = "skill_zs_3";
        int index = -1;
    };
    Selected curSkill;
    std::vector<SkillEntry> skillViewList;
    yr::YRTableView::Ptr tabelView;
    yr::YRTabView::Ptr tagView;
    int curId = 0;

  private:
    struct Hero {
        yr::Value id;
        int x = 0, y = 0, direction = 0, professionId = 1;
    };
    static std::optional<Hero> hero();
};
