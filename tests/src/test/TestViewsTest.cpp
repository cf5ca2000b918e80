/*
 * Drives the skill view, the model view, the memory analyser and the memory view through screen
 * taps and the manual clock. The skill and model views ask the main game for their rows, so a test
 * first puts answers into the recording game and then opens the view. What a tap did is read from
 * the fields of the view, from the recorded calls with their full arguments, and from the tips on
 * screen.
 */
#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/native/YRRichLabel.h"
#include "src/object/tips/SystemTips.h"
#include "src/test/SkillShowTestView.h"
#include "src/test/TestGlue.h"
#include "src/test/TestMemAnalyzeMgr.h"
#include "src/test/TestMemInfoView.h"
#include "src/test/TestModelView.h"
#include "tests/src/ScreenDriver.h"
#include "tests/src/test/TestToolsFixture.h"

namespace {

using yr::Value;
using yr::ValueList;

// An answer is a list of returned values; the row queries return a single value that is itself the
// list of rows.
ValueList one(Value v) {
    return ValueList{std::move(v)};
}

class TestViewsTest : public TestToolsFixture {
  protected:
    // A tip is either a rich label itself or a node whose first child is one. The first text
    // segment is taken, and tips without a label or a segment are skipped. The result keeps the
    // order of getTips.
    std::vector<std::string> tips() {
        std::vector<std::string> out;
        if (!ui->getSystemTips()) return out;
        for (const auto& tip : ui->getSystemTips()->getTips()) {
            auto* l = dynamic_cast<yr::YRRichLabel*>(tip.get());
            if (!l && !tip->getChildren().empty())
                l = dynamic_cast<yr::YRRichLabel*>(tip->getChildren().at(0).get());
            if (l && !l->segments().empty()) out.push_back(l->segments()[0].text);
        }
        return out;
    }
    // Answers with the id, the cell 10,20, the direction and a last value 1, which agrees with the
    // profession button that does nothing in the profession test. The lambda copies direction
    // because it runs after this method has returned.
    void hero(int direction) {
        game.answers[TestGameOp::heroState] = [direction](const ValueList&) {
            return ValueList{Value("hero-1"), Value(10), Value(20), Value(direction), Value(1)};
        };
    }
    // A row is an id, an icon and a name. The third row names an icon that does not exist, so the
    // view ends up with two skills.
    void skills() {
        game.answers[TestGameOp::skillRows] = [](const ValueList&) {
            return one(Value(Value::List{
                Value(Value::List{Value("skill_zs_3"), Value("skill_zs_3"), Value("Strike")}),
                Value(Value::List{Value("skill_zs_5"), Value("skill_zs_5"), Value("Dash")}),
                Value(Value::List{Value("skill_x"), Value("no_such_icon"), Value("X")})}));
        };
    }
};

// Runs the building steps one by one. The answers of skills() and hero() have to be in place
// before, as the skill list is filled here.
std::shared_ptr<SkillShowTestView> skillView() {
    auto v = SkillShowTestView::create();
    v->initTableView();
    v->buildSkillList();
    v->initProfessionIdChoiceBar();
    v->initSkillUseBtn();
    return v;
}

TEST_F(TestViewsTest, TheTransportMovesTheHeroFourCellsInItsFacingDirection) {
    skills();
    struct Case {
        int direction;
        std::optional<std::pair<int, int>> to;  // the hero stands at 10, 20
    };
    // Directions run round in eighths of a turn from 0, which points towards smaller y, and move 4
    // cells along x, y or both. From 10,20, direction 3 gives 10 + 4 = 14 and 20 + 4 = 24;
    // direction 6 gives 10 - 4 = 6 with y kept. For 8 there is no target, and the button sends
    // nothing.
    const Case cases[] = {{0, {{10, 16}}}, {1, {{14, 16}}}, {2, {{14, 20}}},
                          {3, {{14, 24}}}, {4, {{10, 24}}}, {5, {{6, 24}}},
                          {6, {{6, 20}}},  {7, {{6, 16}}},  {8, std::nullopt}};
    for (const auto& c : cases) {
        hero(c.direction);
        auto view = skillView();
        ASSERT_EQ(view->skillViewList.size(), 2u) << "a skill without its icon is left out";
        ASSERT_TRUE(screens::tap("skill_skill_zs_5"));
        EXPECT_EQ(view->curSkill.refId, "skill_zs_5");
        game.calls.clear();
        game.args.clear();
        ASSERT_TRUE(screens::tap("skillUseBtn"));
        auto uses = game.named(TestGameOp::showSkillAnimate);
        if (!c.to) {
            EXPECT_TRUE(uses.empty()) << c.direction;
            continue;
        }
        ASSERT_EQ(uses.size(), 1u) << c.direction;
        // args.back() is the latest call whatever its op, so showSkillAnimate has to be the last
        // call of the tap. The reference points into game.args, which the next recorded call may
        // reallocate.
        const auto& use = game.args.back()[0].asTable();
        EXPECT_EQ(use.at("targetId"), Value("testMonster_3_1"));
        const auto& effect = use.at("effects").asList().at(0).asTable();
        EXPECT_EQ(effect.at("effectType"), Value(int(SkillShowTestView::Transport)));
        EXPECT_EQ(effect.at("ownerId"), Value("hero-1"));
        const auto& param = effect.at("param").asTable();
        EXPECT_EQ(param.at("x"), Value(c.to->first)) << c.direction;
        EXPECT_EQ(param.at("y"), Value(c.to->second)) << c.direction;
    }
}

TEST_F(TestViewsTest, TheSkillViewSelectsByTouchHitsTheMonsterAndSwitchesTheProfessionModel) {
    skills();
    hero(2);
    auto view = skillView();
    EXPECT_GT(screens::shoot("test_SkillShowTestView"), 1);
    ASSERT_TRUE(screens::tap("skill_skill_zs_3"));
    ASSERT_TRUE(screens::tap("skill_skill_zs_5"));
    EXPECT_FALSE(view->skillViewList[0].marker->isVisible());
    EXPECT_TRUE(view->skillViewList[1].marker->isVisible());
    ASSERT_TRUE(screens::tap("skill_skill_zs_3"));
    game.calls.clear();
    ASSERT_TRUE(screens::tap("skillUseBtn"));
    const auto& use = game.args.back()[0].asTable();
    const auto& effect = use.at("effects").asList().at(0).asTable();
    // With skill_zs_3 the effect belongs to the monster and carries the harm, whereas the
    // transport of skill_zs_5 belongs to the hero and carries a cell.
    EXPECT_EQ(effect.at("effectType"), Value(int(SkillShowTestView::CriticalHit)));
    EXPECT_EQ(effect.at("ownerId"), Value("testMonster_3_1"));
    EXPECT_EQ(effect.at("param").asTable().at("HarmValue"), Value(100));
    game.calls.clear();
    ASSERT_TRUE(screens::tap("skillProfession1"));  // the hero's own: nothing
    ASSERT_TRUE(screens::tap("skillProfession3"));
    EXPECT_EQ(game.named(TestGameOp::heroShowModel),
              std::vector<std::string>{"testHeroShowModel 1010"});
}

class ModelViewTest : public TestViewsTest {
  protected:
    // The rows are captured by value, since the answers run after the arguments are gone. Call
    // this before open(), which fills the view's lists from them.
    void data(std::vector<std::tuple<const char*, int, const char*>> equips,
              std::vector<std::pair<const char*, int>> wings) {
        game.answers[TestGameOp::equipRows] = [equips](const ValueList&) {
            Value::List rows;
            for (auto& [id, level, area] : equips)
                rows.push_back(Value(Value::List{Value(id), Value(level), Value(area), Value(2)}));
            return one(Value(rows));
        };
        game.answers[TestGameOp::wingRows] = [wings](const ValueList&) {
            Value::List rows;
            for (auto& [id, level] : wings)
                rows.push_back(Value(Value::List{Value(id), Value(level)}));
            return one(Value(rows));
        };
    }
    std::shared_ptr<TestModelView> open() {
        ui->registerUI(TestModelView::kKey, [] { return TestModelView::create(); });
        ui->showUI(TestModelView::kKey);
        return std::dynamic_pointer_cast<TestModelView>(ui->getViewByName(TestModelView::kKey));
    }
};

TEST_F(ModelViewTest, ListsKeepLevelEightyAndWingLevelEightAndDropWhatIsAbove) {
    // Weapons and wings each get a row at the limit and one just above it: 80 and 81, 8 and 9. r1
    // is low enough, but its area is neither weapon nor clothes, so it lands in no list. The
    // joined list holds weapons, then clothes, then wings.
    data({{"w80", 80, "weapon"},
          {"w81", 81, "weapon"},
          {"c1", 1, "clothes"},
          {"r1", 1, "other"},
          {"c81", 81, "clothes"}},
         {{"g8", 8}, {"g9", 9}});
    auto view = open();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->lists.weapons, std::vector<std::string>{"w80"});
    EXPECT_EQ(view->lists.clothes, std::vector<std::string>{"c1"});
    EXPECT_EQ(view->lists.wings, std::vector<std::string>{"g8"});
    EXPECT_EQ(view->lists.all, (std::vector<std::string>{"w80", "c1", "g8"}));
    EXPECT_GT(screens::shoot("test_TestModelView"), 1);
}

TEST_F(ModelViewTest, TheCursorWrapsWithItsTipAndAnEmptyListShowsItsTipAndChangesNothing) {
    data({{"w1", 1, "weapon"}, {"w2", 2, "weapon"}, {"c1", 1, "clothes"}}, {});
    auto view = open();
    // Indexes count from 1 and start there. With two weapons the first tap goes from 1 to 2
    // without a tip, and the next wraps from 2 to 1 with a tip that says this was already the last
    // weapon.
    ASSERT_TRUE(screens::tap("testModelWeapon"));
    EXPECT_EQ(view->weaponIndex, 2);
    EXPECT_TRUE(tips().empty());
    ASSERT_TRUE(screens::tap("testModelWeapon"));
    EXPECT_EQ(view->weaponIndex, 1);
    EXPECT_EQ(tips(), std::vector<std::string>{"已是最后一个武器"});
    ASSERT_TRUE(screens::tap("testModelClothes"));  // one entry: back to it, with the tip
    EXPECT_EQ(view->clothesIndex, 1);
    EXPECT_EQ(view->gender, 2);
    EXPECT_EQ(tips(),
              (std::vector<std::string>{"已是最后一个衣服", "已是最后一个武器"}));  // newest first

    std::string caption = view->heroModelView->getString();
    // Cleared so that the check for modelViewSet below sees nothing but the wing tap.
    game.calls.clear();
    ASSERT_TRUE(screens::tap("testModelWing"));
    ASSERT_EQ(tips().size(), 3u);
    EXPECT_EQ(tips().front(), "已是最后一个翅膀");
    EXPECT_EQ(view->wingIndex, 1);
    EXPECT_EQ(view->heroModelView->getString(), caption);
    EXPECT_TRUE(game.named(TestGameOp::modelViewSet).empty());

    ASSERT_TRUE(screens::tap("testModelRecord"));
    // The wing part is empty because the list had none to put on.
    EXPECT_EQ(view->markList, std::vector<std::string>{"weapon=w1 cloth=c1 wing="});
    ASSERT_TRUE(screens::tap("testModelOutput"));
    EXPECT_TRUE(view->markList.empty());
}

TEST_F(TestViewsTest, TheAnalyserLabelCountsAfterOneSecondAndNoTickOutlivesIt) {
    auto bar = std::make_unique<TestMemAnalyzeMgr>();
    ASSERT_TRUE(bar->label);
    advance(0.99);
    EXPECT_EQ(bar->label->getString(), "Memory");
    advance(0.01);
    EXPECT_EQ(bar->label->getString(), "Object Count=0");
    EXPECT_GT(screens::shoot("test_TestMemAnalyzeMgr"), 1);
    // The id and the label are copied out because the bar is about to go. The label lives on
    // through this pointer, so a tick that still ran would show by replacing the text "after".
    auto id = bar->testSchId;
    auto label = bar->label;
    bar.reset();
    EXPECT_FALSE(yr::Director::getInstance().scheduler().isScheduled(id));
    label->setString("after");
    advance(3);  // a tick on the gone bar would be a use after free
    EXPECT_EQ(label->getString(), "after");
    EXPECT_EQ(screens::named("testMemBar"), nullptr);
}

TEST_F(TestViewsTest, TheMemoryViewStartsTheUiTestAndListsFifteenIcons) {
    ui->registerUI(TestMemInfoView::kKey, [] { return TestMemInfoView::create(); });
    ui->showUI(TestMemInfoView::kKey);
    auto view =
        std::dynamic_pointer_cast<TestMemInfoView>(ui->getViewByName(TestMemInfoView::kKey));
    ASSERT_TRUE(view);
    // Showing the view is enough to start the UI test; no tap is needed.
    EXPECT_EQ(game.named(TestGameOp::startUITest),
              std::vector<std::string>{"testStartUITest InstanceView 4"});
    EXPECT_EQ(view->scrollNode->getChildren().size(), size_t(TestMemInfoView::kRows));
    EXPECT_GT(screens::shoot("test_TestMemInfoView"), 1);
}

TEST_F(TestViewsTest, TheEntryButtonsOpenTheModelAndMemoryViews) {
    TestEntry entry;
    ui->getDialogRootNode()->addChild(entry.getRootNode());
    EXPECT_GT(screens::shoot("test_TestEntry"), 1);
    ASSERT_TRUE(screens::tap("testEntryModel"));
    EXPECT_TRUE(ui->isShowing(TestModelView::kKey));
    ASSERT_TRUE(screens::tap("testEntryMemInfo"));
    EXPECT_TRUE(ui->isShowing(TestMemInfoView::kKey));
}

}  // namespace
