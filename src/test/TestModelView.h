#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/native/YRLabel.h"
#include "src/test/TestRules.h"
#include "src/ui/LoginBaseUI.h"

// The model viewer (view key "TestModelView"): the main game's hero model view in the centre,
// and buttons that step through the wings, weapons and clothes up to level 80, record the
// three shown and list the records.
class TestModelView : public LoginBaseUI {
  public:
    static constexpr const char* kKey = "TestModelView";
    static std::shared_ptr<TestModelView> create();
    TestModelView();

    void nextWing();
    void nextWeapon();
    void nextClothes();
    void recordCurrent();
    void outputRecords();
    // Tries a picture of every model and lists the missing ones (no button calls it).
    void onCheck();

    TestRules::ModelLists lists;
    int weaponIndex = 1, clothesIndex = 1, wingIndex = 1;
    std::vector<std::string> markList;
    int gender = 1;
    yr::YRLabel::Ptr heroModelView;  // caption of what the main game's model view shows

  private:
    void buildLists();
    void initButtons();
    void show(const std::string& part, const std::string& refId);
};
