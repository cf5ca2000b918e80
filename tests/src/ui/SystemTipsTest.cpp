#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/native/YRRichLabel.h"
#include "src/object/tips/SystemTips.h"
#include "tests/src/ui/UITestScene.h"

using yr::Node;
using yr::Vec2;

namespace {

class SystemTipsTest : public UITestScene {
  protected:
    const std::vector<Node::Ptr>& stack() { return ui->getSystemTips()->getTips(); }
    // A tip's centre in world space.
    Vec2 at(const Node::Ptr& tip) {
        return tip->getParent()->convertToWorldSpace(tip->getPosition());
    }
    static yr::YRRichLabel* labelOf(const Node::Ptr& tip) {
        if (auto* l = dynamic_cast<yr::YRRichLabel*>(tip.get())) return l;
        return dynamic_cast<yr::YRRichLabel*>(tip->getChildren().at(0).get());
    }
};

TEST_F(SystemTipsTest, APlainTextIsOneWhiteLineOnThePlateForTwoSeconds) {
    ui->showSystemTips(std::string("账号或密码错误"));
    ASSERT_EQ(stack().size(), 1u);
    Node::Ptr tip = stack()[0];
    EXPECT_TRUE(dynamic_cast<yr::Scale9Sprite*>(tip.get()));
    auto segs = labelOf(tip)->segments();
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0].text, "账号或密码错误");
    EXPECT_EQ(*segs[0].color, (yr::Color3B{255, 255, 255}));
    EXPECT_EQ(*segs[0].size, 18);
    Vec2 c = at(tip);
    EXPECT_FLOAT_EQ(c.x, 480);
    EXPECT_FLOAT_EQ(c.y, 320 + 34 + 120);
    advance(1.99);
    EXPECT_EQ(stack().size(), 1u);
    advance(0.01);
    EXPECT_EQ(stack().size(), 0u);
    EXPECT_EQ(ui->getSystemTips()->getRootNode()->getChildrenCount(), 0u);
}

TEST_F(SystemTipsTest, FiveQuickTipsLeaveFourAndTheCountFollowsWhatIsShown) {
    for (int i = 1; i <= 5; ++i) ui->showSystemTips("提示" + std::to_string(i));
    ASSERT_EQ(stack().size(), 4u);
    EXPECT_EQ(ui->getSystemTips()->getRootNode()->getChildrenCount(), 4u);
    EXPECT_EQ(labelOf(stack()[0])->plainText(), "提示5");  // newest, at the bottom
    EXPECT_EQ(labelOf(stack()[3])->plainText(), "提示2");
    for (size_t i = 1; i < 4; ++i) EXPECT_GT(at(stack()[i]).y, at(stack()[i - 1]).y);
    EXPECT_FLOAT_EQ(at(stack()[0]).y, 320 + 34 + 120);
    // Four more replace the stack entirely: never more than four, and after they expire the
    // next tip starts again at the first place.
    for (int i = 6; i <= 9; ++i) ui->showSystemTips("提示" + std::to_string(i));
    EXPECT_EQ(stack().size(), 4u);
    advance(2.0);
    EXPECT_EQ(ui->getSystemTips()->tipsCount(), 0);
    ui->showSystemTips(std::string("新的"));
    EXPECT_FLOAT_EQ(at(stack()[0]).y, 320 + 34 + 120);
}

TEST_F(SystemTipsTest, KindsWithoutAPlateAreTheEnumeratedOnes) {
    const std::vector<std::pair<std::optional<int>, bool>> cases = {
        {std::nullopt, true},
        {int(E_TipsType::common), true},
        {int(E_TipsType::emphasize), true},
        {int(E_TipsType::system), false},
        {int(E_TipsType::gain), false},
        {int(E_TipsType::other), false},
    };
    for (const auto& [kind, plated] : cases) {
        ui->showSystemTips(std::string("文字"), kind);
        EXPECT_EQ(dynamic_cast<yr::Scale9Sprite*>(stack()[0].get()) != nullptr, plated)
            << (kind ? *kind : 0);
    }
}

TEST_F(SystemTipsTest, TipTextNeverBecomesMarkup) {
    ui->showSystemTips(
        std::vector<TipWord>{{"<a data='pay'>点我</a>", "ff0048"}, {"&amp;", "8bdb3c"}});
    auto segs = labelOf(stack()[0])->segments();
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[0].text, "<a data='pay'>点我</a>");
    EXPECT_FALSE(segs[0].isLink);
    EXPECT_EQ(*segs[0].color, (yr::Color3B{0xff, 0x00, 0x48}));
    EXPECT_EQ(segs[1].text, "&amp;");
}

TEST_F(SystemTipsTest, EmptyListsShowNothingAndClearingStartsAFreshStack) {
    ui->showSystemTips(std::vector<TipWord>{});
    EXPECT_EQ(ui->getSystemTips(), nullptr);
    ui->showSystemTips(std::nullopt);
    EXPECT_EQ(ui->getSystemTips(), nullptr);
    ui->showSystemTips(std::string("一"));
    ui->showSystemTips(std::string("二"));
    ui->hideAllDialog();
    EXPECT_EQ(ui->getSystemTips(), nullptr);
    ui->showSystemTips(std::string("三"));
    ASSERT_EQ(stack().size(), 1u);
    EXPECT_FLOAT_EQ(at(stack()[0]).y, 320 + 34 + 120);
    advance(5);  // the cleared tips' timers are gone with them
    EXPECT_EQ(stack().size(), 0u);
}

TEST_F(SystemTipsTest, AnExpiredTipLeavesTheOthersUntilTheNextLayout) {
    ui->showSystemTips(std::string("长"), std::nullopt, std::nullopt, 5.0f);
    ui->showSystemTips(std::string("短"), std::nullopt, std::nullopt, 1.0f);
    float longY = at(stack()[1]).y;
    advance(1.0);
    ASSERT_EQ(stack().size(), 1u);
    EXPECT_FLOAT_EQ(at(stack()[0]).y, longY);
    ui->showSystemTips(std::string("再"));
    EXPECT_FLOAT_EQ(at(stack()[0]).y, 320 + 34 + 120);
    EXPECT_FLOAT_EQ(at(stack()[1]).y, longY);  // laid out again directly above, no gap
}

TEST(TipsManagerTest, RecordsListsAndColours) {
    yr::LogCapture log;
    TipsManager m;
    m.insertTips(std::nullopt);
    m.insertUnShowTipsList(std::nullopt);
    EXPECT_TRUE(log.contains("ArgError:TipsManager:insertTips"));
    EXPECT_TRUE(log.contains("ArgError:TipsManager:insertUnShowTipsList"));
    m.insertUnShowTipsList(std::string("a"));
    m.setTipsShowFlag(false);
    m.clear();
    EXPECT_TRUE(m.getUnShowTipsList().empty());
    EXPECT_TRUE(m.getTipsShowFlag());
    EXPECT_EQ(*m.getFontColorByTypeForRichLabel(1), "ff0048");
    EXPECT_EQ(*m.getFontColorByType(2), (yr::Color3B{0x8b, 0xdb, 0x3c}));
    EXPECT_FALSE(m.getFontColorByType(4));
}

}  // namespace
