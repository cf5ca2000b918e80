#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "src/common/GameError.h"
#include "src/ui/MessageBox.h"
#include "tests/src/ui/UITestScene.h"

using yr::Value;
using yr::Vec2;

namespace {

class UIManagerTest : public UITestScene {
  protected:
    std::shared_ptr<ProbeView> reg(const std::string& key, float w = 400) {
        auto v = std::make_shared<ProbeView>(w);
        ui->registerUI(key, [v] { return v; });
        return v;
    }
    int z(const std::string& key) {
        return ui->getViewByName(key)->getRootNode()->getLocalZOrder();
    }
    int level(const std::string& key) { return ui->getShowingViews().at(key).level; }
};

TEST_F(UIManagerTest, FirstRegistrationWinsAndAViewIsMadeOnceAndKeptWhenHidden) {
    int made = 0;
    auto first = std::make_shared<ProbeView>();
    ui->registerUI("A", [&] {
        ++made;
        return first;
    });
    ui->registerUI("A", [] { return std::make_shared<ProbeView>(); });
    ui->showUI("A");
    ui->hideUI("A");
    ui->showUI("A");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(ui->getViewByName("A"), first);
    ui->showUI("Unknown", E_ShowOption::eMiddle);
    EXPECT_FALSE(ui->isShowing("Unknown"));
    EXPECT_TRUE(ui->isShowing("A"));  // eMiddle hides nothing
}

// Shows in order (key, option); then the expected z of each key: a level (>= 0, "live") or a
// negative z (covered, counted from -1 in level order).
struct RelayerCase {
    const char* name;
    std::vector<std::pair<std::string, E_ShowOption>> shows;
    std::vector<std::pair<std::string, bool>> live;
};

TEST_F(UIManagerTest, RelayeringKeepsTheTopViewsLiveAndPushesTheOthersUnderTheBlocker) {
    const std::vector<RelayerCase> cases = {
        {"middle over middle",
         {{"A", E_ShowOption::eMiddle}, {"B", E_ShowOption::eMiddle}},
         {{"A", false}, {"B", true}}},
        {"left and right over a middle",
         {{"C", E_ShowOption::eMiddle}, {"A", E_ShowOption::eLeft}, {"B", E_ShowOption::eRight}},
         {{"A", true}, {"B", true}, {"C", false}}},
        {"left over left",
         {{"A", E_ShowOption::eLeft}, {"B", E_ShowOption::eLeft}},
         {{"A", true}, {"B", true}}},
        {"side over middle",
         {{"A", E_ShowOption::eMiddle}, {"B", E_ShowOption::eLeft}},
         {{"A", true}, {"B", true}}},
        {"middle over side",
         {{"A", E_ShowOption::eLeft}, {"B", E_ShowOption::eMiddle}},
         {{"A", false}, {"B", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [key, opt] : c.shows)
            if (!ui->getViewByName(key)) reg(key);
        ui->hideAllUI();
        for (const auto& [key, opt] : c.shows) ui->showUI(key, opt);
        for (const auto& [key, live] : c.live) {
            if (live)
                EXPECT_EQ(z(key), level(key)) << key;
            else
                EXPECT_LT(z(key), 0) << key;
        }
    }
    // Hiding the top middle view makes the one below live again.
    ui->hideAllUI();
    ui->showUI("A", E_ShowOption::eMiddle);
    ui->showUI("B", E_ShowOption::eMiddle);
    EXPECT_EQ(z("A"), -1);
    ui->hideUI("B");
    EXPECT_EQ(z("A"), level("A"));
}

TEST_F(UIManagerTest, ReleasingTheTopViewRelayersTheRest) {
    auto a = reg("A");
    ui->registerUI("B", [] { return std::make_shared<ProbeView>(); });
    ui->showUI("A", E_ShowOption::eMiddle);
    ui->showUI("B", E_ShowOption::eMiddle);
    ASSERT_EQ(z("A"), -1);
    std::weak_ptr<LoginBaseUI> weakB = ui->getViewByName("B");
    int exits = 0;
    static_cast<ProbeView*>(weakB.lock().get())->onExitFn = [&] { ++exits; };
    ui->releaseUI("B");
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(z("A"), level("A"));
    EXPECT_EQ(ui->getViewByName("B"), nullptr);
    EXPECT_TRUE(weakB.expired());
}

TEST_F(UIManagerTest, PlacementByOption) {
    const float w = 400, centreX = (960 - w) / 2;
    struct Case {
        Value option;
        Value pos;
        float x;
    };
    const std::vector<Case> cases = {
        {Value(int(E_ShowOption::eRejectOther)), Value(int(E_ViewPos::eMiddle)), centreX},
        {Value(int(E_ShowOption::eMiddle)), Value(int(E_ViewPos::eMiddle)), centreX},
        {Value(int(E_ShowOption::eLeft)), Value(int(E_ViewPos::eLeft)), centreX - w / 2},
        {Value(int(E_ShowOption::eRight)), Value(int(E_ViewPos::eRight)), centreX + w / 2},
        {Value(int(E_ShowOption::eMove2Left)), Value(int(E_ViewPos::eLeft)),
         centreX},  // before the move
        {Value("pos_left"), Value("pos_left"), 10},
        {Value(2), Value(int(E_ViewPos::eMiddle)), centreX},
    };
    auto v = reg("V", w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option.toString());
        ui->hideAllUI();
        ui->showUI("V", c.option);
        EXPECT_EQ(*ui->getViewPositon("V"), c.pos);
        EXPECT_FLOAT_EQ(v->getRootNode()->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(v->getRootNode()->getPositionY(), (640 - 300) / 2.0f);
    }
}

TEST_F(UIManagerTest, MoveToTheLeftWaitsThenSlides) {
    auto v = reg("V", 400);
    ui->showUI("V", E_ShowOption::eMove2Left);
    auto x = [&] { return v->getRootNode()->getPositionX(); };
    advance(0.02);
    EXPECT_FLOAT_EQ(x(), 280);
    advance(0.01);  // 0.03 s: the move starts
    EXPECT_NEAR(x(), 280, 1);
    advance(0.125);
    EXPECT_NEAR(x(), 180, 2);
    advance(0.125);  // 0.28 s
    EXPECT_FLOAT_EQ(x(), 80);
}

TEST_F(UIManagerTest, ShowingAShownViewOnlyCallsItsEnterAgain) {
    auto a = reg("A");
    auto b = reg("B");
    ui->showUI("A", E_ShowOption::eMiddle);
    ui->showUI("B", E_ShowOption::eMiddle);
    int levelB = level("B");
    ui->showUI("B", E_ShowOption::eRejectOther, Value("again"));
    EXPECT_TRUE(ui->isShowing("A"));
    EXPECT_EQ(level("B"), levelB);
    EXPECT_EQ(b->enters, 2);
    EXPECT_EQ(b->lastArg, Value("again"));
    // A view shown from an enter callback lies above it.
    auto c = reg("C");
    a->onEnterFn = [&] { ui->showUI("C", E_ShowOption::eMiddle); };
    ui->hideAllUI();
    ui->showUI("A", E_ShowOption::eMiddle);
    EXPECT_GT(level("C"), level("A"));
    EXPECT_LT(z("A"), 0);
}

TEST_F(UIManagerTest, TheBlockerClaimsTouchesOnlyWhileAViewIsShown) {
    int reached = 0;
    auto probe = yr::Layer::create();
    scene->addChild(probe);
    probe->registerScriptTouchHandler(
        [&](const std::string& e, float, float) {
            reached += e == "began";
            return true;
        },
        false, 10, true);
    reg("A", 100);
    ui->showUI("A");
    touches().tap(Vec2(5, 5));  // outside the view, caught by the blocker
    EXPECT_EQ(reached, 0);
    ui->hideUI("A");
    touches().tap(Vec2(5, 5));
    EXPECT_EQ(reached, 1);
}

TEST_F(UIManagerTest, ClearDetachesEmptyRootsThatKeepWorkingOnTheNextScene) {
    auto a = reg("A");
    ui->showUI("A");
    showMsgBox(std::string("消息"));
    ui->showSystemTips(std::string("提示"));
    ui->getGameRootNode()->addChild(yr::Node::create());
    ui->clear(true);
    EXPECT_EQ(a->exits, 1);
    for (const auto& root : {ui->getGameRootNode(), ui->getUIRootNode(), ui->getDialogRootNode()}) {
        EXPECT_EQ(root->getParent(), nullptr);
        EXPECT_EQ(root->getChildrenCount(), 0u);
    }
    auto next = yr::Scene::create();
    for (const auto& root : {ui->getGameRootNode(), ui->getUIRootNode(), ui->getDialogRootNode()})
        next->addChild(root);
    yr::Director::getInstance().runWithScene(next);
    int reached = 0;
    auto probe = yr::Layer::create();
    next->addChild(probe);
    probe->registerScriptTouchHandler(
        [&](const std::string& e, float, float) {
            reached += e == "began";
            return true;
        },
        false, 10, true);
    ui->showUI("A");
    touches().tap(Vec2(2, 2));
    EXPECT_EQ(reached, 0);
}

TEST_F(UIManagerTest, HideAllDialogFreesOpenBoxesWithoutTheirCallback) {
    int called = 0;
    std::weak_ptr<MessageBox> first, second;
    {
        auto a = showMsgBox(std::string("一"));
        auto b = showMsgBox(std::string("二"), E_MSG_BT_ID::ID_CANCELAndOK);
        a->setNotify([&](const Value&, const std::string&, int) { ++called; });
        b->setNotify([&](const Value&, const std::string&, int) { ++called; });
        first = a, second = b;
    }
    ui->showLoadingHUD(10);
    ui->hideAllDialog();
    settle();
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
    EXPECT_EQ(called, 0);
    EXPECT_EQ(ui->getDialogRootNode()->getChildrenCount(), 0u);
    EXPECT_EQ(ui->getLoadingHUD(), nullptr);
}

TEST_F(UIManagerTest, ProgrammingErrorsRaiseTheirTexts) {
    auto edit = [](UIManager* m, Value num, bool notify) {
        m->showEditBox(Value(1), notify ? UIManager::EditNotify([](auto&&...) {}) : nullptr, num);
    };
    struct Case {
        std::function<void()> call;
        std::string text;
    };
    const std::vector<Case> cases = {
        {[&] { edit(ui, Value("5"), true); },
         "Fatal error! UIManager:showEditBox type(num) ~= number or notify == nil or arg == nil"},
        {[&] { edit(ui, Value(5), false); },
         "Fatal error! UIManager:showEditBox type(num) ~= number or notify == nil or arg == nil"},
        {[&] { ui->showPromptBox("P", Value("1")); },
         "Fatal error! UIManager:showPromptBox type(boxType) ~= number"},
        {[&] { ui->showPromptBox("P", Value(5)); },
         "Fatal error! UIManager:showPromptBox boxType Illegal "},
        {[&] { ui->show(nullptr); }, "Make sure mainview created"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const GameError& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
    EXPECT_FALSE(ui->isShowing("P"));
}

}  // namespace
