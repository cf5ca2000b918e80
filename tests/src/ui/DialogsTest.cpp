#include <gtest/gtest.h>

#include <climits>

#include "platform/engine/Log.h"
#include "platform/native/YRScrollView.h"
#include "src/ui/MessageBoxWithEdit.h"
#include "src/ui/UIFactory.h"
#include "src/ui/utils/EditBoxDialog.h"
#include "src/ui/utils/LoginScrollIndicator.h"
#include "src/ui/utils/PopupMenu.h"
#include "src/ui/utils/PromptBox/ComparePromptBox.h"
#include "src/ui/utils/PromptBox/DescribePromptBox.h"
#include "tests/src/ui/UITestScene.h"

using yr::Value;
using yr::Vec2;

namespace {

class DialogsTest : public UITestScene {
  protected:
    struct Note {
        int kind;
        std::optional<long long> num;
    };
    EditBoxDialog* openQuantity(long long num, std::optional<long long> lo,
                                std::optional<long long> hi) {
        ui->registerUI("EditBoxDialog", [] { return EditBoxDialog::create(); });
        ui->showEditBox(
            Value(1),
            [this](const Value&, int kind, std::optional<long long> n, const std::string&) {
                notes.push_back({kind, n});
            },
            Value(num), std::string("数量"), lo, hi);
        return static_cast<EditBoxDialog*>(ui->getViewByName("EditBoxDialog").get());
    }
    std::vector<Note> notes;
};

TEST_F(DialogsTest, QuantityStaysInItsRangeAndReportsHowItEnded) {
    EditBoxDialog* d = openQuantity(5, 5, 10);
    d->sub(1);
    EXPECT_EQ(*d->getNum(), 5);
    for (int i = 0; i < 7; ++i) d->add(1);
    EXPECT_EQ(*d->getNum(), 10);
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_EQ(notes.back().kind, 1);
    tapOn(d->btnOk.get());
    EXPECT_FALSE(ui->isShowing("EditBoxDialog"));
    EXPECT_EQ(notes.back().kind, 2);
    EXPECT_EQ(*notes.back().num, 10);
    // Bounds and title stay for a later opening that gives none; an empty field does nothing.
    notes.clear();
    ui->showEditBox(
        Value(1),
        [this](const Value&, int kind, std::optional<long long> n, const std::string&) {
            notes.push_back({kind, n});
        },
        Value(7));
    EXPECT_EQ(d->min, 5);
    EXPECT_EQ(d->max, 10);
    EXPECT_EQ(d->titleText, "数量");
    d->editBox->setText("");
    d->add(1);
    d->sub(1);
    EXPECT_TRUE(notes.empty());
    ui->hideUI("EditBoxDialog");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].kind, 3);
    EXPECT_FALSE(notes[0].num);
}

TEST_F(DialogsTest, QuantityTextIsAWholeNumberOrNothing) {
    const std::vector<std::pair<std::string, std::optional<long long>>> cases = {
        {"12", 12},
        {"-3", -3},
        {"+4", 4},
        {"007", 7},
        {"", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"+-1", std::nullopt},
        {"abc", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(EditBoxDialog::parseNum(text), want) << text;
    EditBoxDialog* d = openQuantity(0, std::nullopt, std::nullopt);
    d->setNum(LLONG_MAX);
    d->add(1);  // never wraps round
    EXPECT_EQ(*d->getNum(), LLONG_MAX);
    d->setRange(LLONG_MIN, std::nullopt);
    d->setNum(LLONG_MIN);
    d->sub(1);
    EXPECT_EQ(*d->getNum(), LLONG_MIN);
}

TEST_F(DialogsTest, PopupMenuCallsTheTouchedItemUnlessItIsDisabled) {
    std::vector<int> called;
    auto item = [&](const char* text, int id, bool disable) {
        return PopupMenuItem{text, id, [&called, id](const Value&) { called.push_back(id); },
                             Value(), disable};
    };
    auto open = [&] {
        ui->showPopupMenu(yr::Size(160, 100),
                          {item("查看", 1, false), item("删除", 2, true), item("私聊", 3, false)});
        return ui->getPopupMenu();
    };
    PopupMenu* m = open();
    tapOn(m->labels[2].get());
    EXPECT_EQ(called, std::vector<int>{3});
    EXPECT_EQ(m->getRootNode()->getParent(), nullptr);
    m = open();
    tapOn(m->labels[1].get());  // disabled: closes only
    EXPECT_EQ(called, std::vector<int>{3});
    EXPECT_EQ(m->getRootNode()->getParent(), nullptr);
    m = open();
    tapOn(m->labels[0].get());
    EXPECT_EQ(called, (std::vector<int>{3, 1}));
    m = open();
    touches().tap(Vec2(5, 5));  // outside: closes, the touch goes on
    EXPECT_EQ(m->getRootNode()->getParent(), nullptr);
    // An empty menu closes without a callback.
    ui->showPopupMenu(yr::Size(160, 100), {});
    m = ui->getPopupMenu();
    tapOn(m->getRootNode().get());
    EXPECT_EQ(m->getRootNode()->getParent(), nullptr);
    EXPECT_EQ(called.size(), 2u);
}

TEST_F(DialogsTest, ScrollIndicatorArrowsAndTheirErrors) {
    yr::LogCapture log;
    LoginScrollIndicator::createIndicator(nullptr);
    LoginScrollIndicator::setIndicatorVisible(nullptr, true);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("targetScrollView error"));
    auto v = yr::YRScrollView::create({100, 100});
    v->setDirection(yr::kYRScrollViewDirectionVertical);
    LoginScrollIndicator::createIndicator(v.get());
    EXPECT_FALSE(log.contains("indicatorName error"));
}

class PromptBoxTest : public UITestScene {};

TEST_F(PromptBoxTest, AutoCloseClosesOnceAfterFiveSecondsUnlessAButtonIsTouched) {
    int closed = 0, pressed = 0;
    auto* box = ui->showPromptBox("Tip1", Value(1));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getViewName(), "Tip1");
    box->setCloseNodify([&](const Value&) { ++closed; });
    box->startAutoClose();
    advance(4.9);
    EXPECT_TRUE(ui->isShowing("Tip1"));
    advance(0.1);
    EXPECT_FALSE(ui->isShowing("Tip1"));
    EXPECT_EQ(ui->getViewByName("Tip1"), nullptr);  // deleted on hide
    EXPECT_EQ(closed, 1);
    advance(10);
    EXPECT_EQ(closed, 1);

    box = ui->showPromptBox("Tip2", Value(2));
    box->setBtn("确定", [&](const Value&) { ++pressed; });
    box->setBtn("确定", [&](const Value&) { ++pressed; });
    box->startAutoClose();
    advance(1);
    tapOn(box->btn.get());
    advance(10);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(ui->isShowing("Tip2"));
    int buttons = 0;
    for (auto& c : box->getContentNode()->getChildren())
        buttons += dynamic_cast<yr::ControlButton*>(c.get()) != nullptr;
    EXPECT_EQ(buttons, 3);  // two icon frames and one button: the second setBtn replaced the first
}

TEST_F(PromptBoxTest, ABoxHiddenWhileItsTimerRunsStopsTheTimer) {
    int closed = 0;
    auto* box = ui->showPromptBox("Tip", Value(4));
    box->setCloseNodify([&](const Value&) { ++closed; });
    box->startAutoClose(2);
    ui->hideUI("Tip");
    EXPECT_EQ(ui->getViewByName("Tip"), nullptr);
    advance(3);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(yr::Director::getInstance().scheduler().count(), 0u);
}

TEST_F(PromptBoxTest, IconNamesArePlainFileNames) {
    yr::LogCapture log;
    auto* box = static_cast<DescribePromptBox*>(ui->showPromptBox("D", Value(1)));
    for (const char* bad : {"../secret", "a/b", "a\\b", ".."}) {
        box->setIcon(std::string(bad));
        EXPECT_EQ(box->icon, nullptr) << bad;
    }
    EXPECT_TRUE(log.contains("refused icon name ../secret"));
    auto node = yr::Node::create();
    box->setIcon(node);
    EXPECT_EQ(box->icon, node);
    auto* cmp = static_cast<ComparePromptBox*>(ui->showPromptBox("C", Value(2)));
    cmp->setIcon(std::string("1001"), std::nullopt);
    EXPECT_EQ(cmp->curFrame->getChildByTag(10), nullptr);  // one name only: nothing changes
}

}  // namespace

namespace {

class EditMessageBoxTest : public UITestScene {
  protected:
    MessageBoxWithEdit* open(const std::string& title,
                             std::optional<std::vector<MsgButton>> buttons = std::nullopt) {
        ui->registerUI("MessageBoxWithEdit", [] { return MessageBoxWithEdit::create(); });
        ui->showMsgBoxWithEdit(
            title, Value("arg"),
            [this](const Value& a, const std::string& text, int id) {
                EXPECT_EQ(a, Value("arg"));
                calls.emplace_back(text, id);
            },
            buttons, std::string("旧名字"));
        return static_cast<MessageBoxWithEdit*>(ui->getViewByName("MessageBoxWithEdit").get());
    }
    std::vector<std::pair<std::string, int>> calls;
};

TEST_F(EditMessageBoxTest, HidingReportsTheEditTextAndThePressedId) {
    MessageBoxWithEdit* box = open("   ");
    EXPECT_FALSE(box->labelFrame->isVisible());
    ASSERT_EQ(box->btns.size(), 2u);
    EXPECT_EQ(box->btns[0].pic, "login_word_button_cancel.png");  // the default list shows pictures
    ui->hideUI("MessageBoxWithEdit");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::pair<std::string, int>{"旧名字", -1}));
    // Reused: a titled opening with own buttons; a press reports its id once.
    box = open(" 改名 ", std::vector<MsgButton>{{"确定", 0}, {"取消", 1}});
    EXPECT_TRUE(box->labelFrame->isVisible());
    EXPECT_EQ(box->title->getString(), "改名");
    EXPECT_EQ(box->btns[0].pic, "");
    tapOn(box->btns[0].obj.get());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].second, 0);
    EXPECT_FALSE(ui->isShowing("MessageBoxWithEdit"));
    ui->showUI("MessageBoxWithEdit", E_ShowOption::eMiddle);
    ui->hideUI("MessageBoxWithEdit");
    EXPECT_EQ(calls.back().second, -1);  // the remembered press was reset after its callback
}

}  // namespace

namespace {

class ItemTipTest : public UITestScene {};

TEST_F(ItemTipTest, NewerItemTipsPushTheEarlierOnesUpAndAllFlyAway) {
    ui->ShowTipsWithItem("1001", 1);
    auto first = ui->getDialogRootNode()->getChildren().back();
    float y0 = first->getPositionY();
    ui->ShowTipsWithItem("1002", 1);
    advance(0.2);
    EXPECT_FLOAT_EQ(first->getPositionY(), y0 + 140);  // its own pick and the second one's
    advance(2.1);  // wait 1 s, fade 0.1 s, fly 0.8 s, fade 0.1 s
    EXPECT_EQ(ui->getDialogRootNode()->getChildrenCount(), 0u);
    EXPECT_EQ(GlobalEventSystem->boundCount("EventPickLootItem"), 0u);
}

}  // namespace
