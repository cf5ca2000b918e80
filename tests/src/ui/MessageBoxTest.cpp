#include <gtest/gtest.h>

#include "src/ui/MessageBox.h"
#include "src/ui/UIFactory.h"
#include "tests/src/ui/UITestScene.h"

using yr::Value;
using yr::Vec2;

namespace {

struct Call {
    std::string text;
    int id;
};

class MessageBoxTest : public UITestScene {
  protected:
    // Opens a box that records its callbacks.
    MessageBox::Ptr open(const std::string& text, std::optional<int> type = std::nullopt) {
        auto box = showMsgBox(text, type);
        box->setNotify(
            [this](const Value&, const std::string& t, int id) {
                calls.push_back({t, id});
            },
            Value(7));
        return box;
    }
    std::vector<int> ids(const MessageBox& box) {
        std::vector<int> out;
        for (const auto& e : box.getBtns()) out.push_back(e.id);
        return out;
    }
    std::vector<Call> calls;
};

TEST_F(MessageBoxTest, ButtonSetsGiveTheirButtonIdsLeftToRight) {
    const std::vector<std::pair<std::optional<int>, std::vector<int>>> cases = {
        {std::nullopt, {2}},
        {E_MSG_BT_ID::ID_OKAndCANCEL, {2, 1, 3}},
        {E_MSG_BT_ID::ID_CANCEL, {1}},
        {E_MSG_BT_ID::ID_OK, {2}},
        {E_MSG_BT_ID::ID_CANCELAndOK, {1, 2}},
        {E_MSG_BT_ID::ID_KNOW, {3}},
        {9, {}},
    };
    for (const auto& [type, want] : cases) {
        auto box = showMsgBox(std::string("文本"), type);
        EXPECT_EQ(ids(*box), want) << (type ? *type : -1);
        const auto& b = box->getBtns();
        for (size_t i = 1; i < b.size(); ++i)
            EXPECT_LT(b[i - 1].obj->getPositionX(), b[i].obj->getPositionX());
        ASSERT_TRUE(box->btnClose);  // the close button always ends a box
    }
    EXPECT_EQ(showMsgBox(std::nullopt), nullptr);
}

TEST_F(MessageBoxTest, AButtonEndsTheBoxOnceAndTheBoxIsFreed) {
    std::weak_ptr<MessageBox> weak;
    {
        auto box = open("确认退出？", E_MSG_BT_ID::ID_CANCELAndOK);
        weak = box;
    }
    yr::Vec2 ok = centreOf(weak.lock()->getBtns()[1].obj.get());
    // Two fingers on the button before the box is gone: one callback.
    touches().touchBegan(1, ok);
    touches().touchBegan(2, ok);
    touches().touchEnded(1, ok);
    touches().touchEnded(2, ok);
    touches().tap(ok);
    settle();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, E_MSG_BT_ID::ID_OK);
    EXPECT_EQ(calls[0].text, "login_word_button_sure.png");
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(ui->getDialogRootNode()->getChildrenCount(), 0u);
}

TEST_F(MessageBoxTest, TheCloseButtonReportsAnEmptyTextAndMinusOne) {
    auto box = open("提示");
    auto close = box->btnClose;
    box.reset();
    tapOn(close.get());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "");
    EXPECT_EQ(calls[0].id, -1);
}

TEST_F(MessageBoxTest, ACallbackMayOpenTheNextBox) {
    std::weak_ptr<MessageBox> second;
    {
        auto first = showMsgBox(std::string("第一个"));
        first->setNotify([&](const Value&, const std::string&, int) {
            auto next = open("第二个");
            second = next;
        });
        tapOn(first->getBtns()[0].obj.get());
    }
    settle();
    ASSERT_FALSE(second.expired());
    ASSERT_EQ(ui->getDialogRootNode()->getChildrenCount(), 1u);
    EXPECT_EQ(ui->getDialogRootNode()->getChildren()[0], second.lock()->getRootNode());
    tapOn(second.lock()->getBtns()[0].obj.get());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, 2);
}

TEST_F(MessageBoxTest, OnlyTheTopModalBoxTakesTouches) {
    // A screen button under both boxes, and a covered box whose OK sits where the newer box has
    // no button.
    int screenPresses = 0;
    auto screenButton = createButtonWithFramename(std::string("common_btn_red_frame.png"));
    ui->getUIRootNode()->addChild(screenButton);
    screenButton->setPosition(480, 320 - 75);
    screenButton->addHandleOfControlEvent([&](yr::ControlButton*, int) { ++screenPresses; },
                                          yr::kControlEventTouchUpInside);
    auto covered = open("下面的", E_MSG_BT_ID::ID_OK);
    auto top = open("上面的", E_MSG_BT_ID::ID_CANCELAndOK);
    Vec2 coveredOk = centreOf(covered->getBtns()[0].obj.get());
    ASSERT_FALSE(top->getBtns()[0].obj->isTouchInside(coveredOk));
    ASSERT_FALSE(top->getBtns()[1].obj->isTouchInside(coveredOk));
    touches().tap(coveredOk);
    touches().tap(centreOf(screenButton.get()));
    touches().tap(centreOf(covered->btnClose.get()));  // under the top box's own close button
    EXPECT_EQ(screenPresses, 0);
    ASSERT_EQ(calls.size(), 1u);  // only the top box's close button reacted
    EXPECT_EQ(calls[0].id, -1);
    settle();
    // The covered box is the top one now.
    tapOn(covered->getBtns()[0].obj.get());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].id, 2);
}

TEST_F(MessageBoxTest, SizesAreScaledOnce) {
    yr::VisibleRect::setScale(2);
    auto box = showMsgBox(std::string("短"));
    EXPECT_FLOAT_EQ(box->getRootNode()->getContentSize().width, (360 + 20) * 2.0f);
    EXPECT_FLOAT_EQ(box->getLabelNode()->getContentSize().height, 120 * 2.0f);
}

TEST_F(MessageBoxTest, ShortTextsSitInTheMinimumAreaLongTextsScrollFromTheTop) {
    // A one-line text is centred in the 120 high area; the box is that area, the button row
    // and three margins high, and nothing scrolls.
    auto shortBox = showMsgBox(std::string("短文本"));
    yr::Node* holder0 = shortBox->getLabelNode().get();
    EXPECT_FLOAT_EQ(holder0->getContentSize().height, 120);
    ASSERT_EQ(holder0->getChildrenCount(), 1u);
    yr::Rect text = holder0->getChildren()[0]->getBoundingBox();
    EXPECT_LT(text.size.height, 60);
    EXPECT_FLOAT_EQ(text.getMidX(), holder0->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(text.getMidY(), 60);
    float button = shortBox->getBtns()[0].obj->getBoundingBox().size.height;
    ASSERT_GT(button, 0);
    EXPECT_FLOAT_EQ(shortBox->getRootNode()->getContentSize().height, 120 + button + 3 * 30);
    EXPECT_FLOAT_EQ(shortBox->getScrollView()->getViewSize().height, 120);
    EXPECT_FLOAT_EQ(shortBox->getScrollView()->getContentOffset().y, 0);
    // Without buttons the box loses the row.
    shortBox->setBtns(std::vector<MsgButton>{});
    EXPECT_FLOAT_EQ(shortBox->getRootNode()->getContentSize().height, 120 + 3 * 30);
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "这是一段很长的说明文字，";
    auto longBox = showMsgBox(longText);
    float holder = longBox->getLabelNode()->getContentSize().height;
    float maxH = 640 - 207;
    ASSERT_GT(holder, maxH);
    auto sv = longBox->getScrollView();
    EXPECT_FLOAT_EQ(sv->getViewSize().height, maxH);
    EXPECT_FLOAT_EQ(sv->getContentOffset().y, -(holder - maxH));
    // setBtns replaces the default button and sizes the box by the tallest new one.
    longBox->setBtns(std::vector<MsgButton>{{"重试", 0}, {"退出", 1}});
    EXPECT_EQ(ids(*longBox), (std::vector<int>{0, 1}));
    float tallest = 0;
    for (const auto& e : longBox->getBtns())
        tallest = std::max(tallest, e.obj->getBoundingBox().size.height);
    EXPECT_FLOAT_EQ(longBox->getRootNode()->getContentSize().height, maxH + tallest + 3 * 30);
    EXPECT_TRUE(dynamic_cast<yr::YRLabel*>(longBox->getBtns()[0].label.get()));
}

}  // namespace
