#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ControlButton.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scheduler.h"
#include "platform/native/BinaryStream.h"

class TestMemAnalyzeMgr;
class SkillShowTestView;

// Set by onOpenUITest; nothing in the login reads it.
extern bool G_memAnalyzeFlag;

// The developer test entry: a column of buttons (its root node, added by whoever makes it) that
// logs in offline with the canned hero of the offline test data, fills the map with test
// players, and opens the test views. Made only with the test markers switch on.
class TestEntry {
  public:
    static TestEntry* Instance;
    static constexpr float kOfflineDelay = 1.0f;
    static constexpr float kSpinnerSeconds = 10.0f;

    TestEntry();
    ~TestEntry();
    TestEntry(const TestEntry&) = delete;
    TestEntry& operator=(const TestEntry&) = delete;

    yr::Node::Ptr getRootNode() const { return rootNode; }
    void onOffLineClick(bool on);
    void offlineLogin();
    void createSkillTestView();
    void setRenderLevel(const std::string& level);
    // Enters the game with the hero of a role login message, without a map. A short or bad
    // message changes nothing (a log line says why).
    void noMapLogin(iBinaryReader& reader);
    void onOpenUITest(bool flag);
    void initTestBtn();

    yr::Node::Ptr rootNode;
    std::unique_ptr<TestMemAnalyzeMgr> testMem;
    yr::TimerId delayId = yr::kNoTimer;
    std::map<int, std::string> userTable;  // grid position (row * 100 + column) -> player id
    std::shared_ptr<SkillShowTestView> skillView;

  private:
    struct Row {
        std::string name, offLabel, onLabel;
        void (TestEntry::*callback)(bool on);
        bool on = false;
    };
    void openModelView(bool on);
    void openMemInfoView(bool on);
    std::vector<Row> rows_;
    bool offlineDone_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The test entry is made: the build configuration enables test markers.
bool testEntryWanted();
