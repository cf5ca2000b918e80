/*
 * Drives the smaller dialogs as a player would and checks what they report back: the quantity
 * dialog, popup menu, scroll arrows, prompt boxes, the message box with an edit field and the item
 * tips. Fixtures open a dialog through the UI manager with a callback that records its arguments,
 * and the tests then tap, hide or advance time and compare the record. Time moves when a test
 * calls advance, so delays are exact. Views fetched from the manager are held as plain pointers,
 * usable as long as the manager keeps the view.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/engine/Log.h"
#include "platform/native/YRScrollView.h"
#include "src/config/LoginWords.h"
#include "src/ui/MessageBox.h"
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
    // One report of the quantity dialog. As the tests below show, kind 1 is a changed number, 2 is
    // OK and 3 is a dialog hidden without OK, which carries no number.
    struct Note {
        int kind;
        std::optional<long long> num;
    };
    EditBoxDialog* openQuantity(long long num, std::optional<long long> lo,
                                std::optional<long long> hi) {
        // The factory has to be registered under this name before showEditBox can find the dialog.
        // Missing bounds are passed on as nullopt.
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
    // The number already stands on the lower bound, so this step neither changes it nor sends a
    // note.
    d->sub(1);
    EXPECT_EQ(*d->getNum(), 5);
    // Seven steps from 5 meet the bound 10 after five. The two steps beyond it send nothing, which
    // leaves exactly five notes.
    for (int i = 0; i < 7; ++i) d->add(1);
    EXPECT_EQ(*d->getNum(), 10);
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_EQ(notes.back().kind, 1);
    tapOn(d->btnOk.get());
    EXPECT_FALSE(ui->isShowing("EditBoxDialog"));
    // The OK note is the last one: closing through OK does not add a kind 3 note after it.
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
    // d still points at the dialog opened first, because hiding keeps this view and the second
    // opening reuses it.
    EXPECT_EQ(d->min, 5);
    EXPECT_EQ(d->max, 10);
    EXPECT_EQ(d->titleText, "数量");
    // An empty field has no number to step from, so neither button may invent one or send a note.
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
    // An optional sign followed by decimal digits is accepted and leading zeros are harmless.
    // Spaces, fractions, exponents, hex and a second sign give nothing, as does a number too large
    // for long long, rather than a clipped value.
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
    // The range is opened down to LLONG_MIN so that this value lies inside it and the next step
    // down would overflow.
    d->setRange(LLONG_MIN, std::nullopt);
    d->setNum(LLONG_MIN);
    d->sub(1);
    EXPECT_EQ(*d->getNum(), LLONG_MIN);
}

// The world-space size of a node as drawn.
yr::Size drawnSize(const yr::Node* n) {
    // The bounding box is in the parent's space and already holds the node's own scale; converting
    // through the parent adds the scale of the ancestors. The node must therefore have a parent.
    yr::Rect b = n->getBoundingBox();
    const yr::Node* p = n->getParent();
    Vec2 lo = p->convertToWorldSpace(Vec2(b.getMinX(), b.getMinY()));
    Vec2 hi = p->convertToWorldSpace(Vec2(b.getMaxX(), b.getMaxY()));
    return yr::Size(hi.x - lo.x, hi.y - lo.y);
}

TEST_F(DialogsTest, QuantityButtonsAreScaledOnceLikeTheMessageBoxButtons) {
    // The scale is set before the dialog is built, since its layout is what is being measured.
    yr::VisibleRect::setScale(2);
    EditBoxDialog* d = openQuantity(1, std::nullopt, std::nullopt);
    yr::Rect ok = d->btnOk->getBoundingBox(), cancel = d->btnCancel->getBoundingBox();
    EXPECT_GT(ok.getMinX(), cancel.getMaxX());  // cancel left of OK, apart
    // Each button sits 90 units from the middle, so the centres are 180 apart, or 360 at scale 2.
    // Scaling twice would give 720.
    EXPECT_FLOAT_EQ(ok.getMidX() - cancel.getMidX(), 2 * 90 * 2.0f);
    auto box = showMsgBox(std::string("文本"));
    // This message box button serves as the yardstick: its label carries the same word as OK, so
    // OK must match in height and width, while cancel has another word and must match in height.
    box->setBtns(std::vector<MsgButton>{{Config::LoginWords[10043], 0}});
    yr::Size want = drawnSize(box->getBtns()[0].label.get());
    for (const auto& label : {d->okLabel, d->cancelLabel}) {
        EXPECT_FLOAT_EQ(drawnSize(label.get()).height, want.height);
        EXPECT_GT(drawnSize(label.get()).width, 0);
    }
    EXPECT_FLOAT_EQ(drawnSize(d->okLabel.get()).width, want.width);
    // Centred on their buttons.
    EXPECT_FLOAT_EQ(d->okLabel->getBoundingBox().getMidX(), ok.getMidX());
    EXPECT_FLOAT_EQ(d->cancelLabel->getBoundingBox().getMidY(), cancel.getMidY());
}

TEST_F(DialogsTest, PopupMenuCallsTheTouchedItemUnlessItIsDisabled) {
    std::vector<int> called;
    // Each item's callback records its own id, so called shows which items ran and in what order.
    // It captures id by value because the parameter is gone when the tap comes.
    auto item = [&](const char* text, int id, bool disable) {
        return PopupMenuItem{text, id, [&called, id](const Value&) { called.push_back(id); },
                             Value(), disable};
    };
    // A tap closes the menu, so it has to be opened afresh before each one, and m fetched again.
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
    // A handler asked after the menu learns which touches the menu let go on.
    std::vector<Vec2> wentOn;
    // Returning false leaves the touch unclaimed, so this handler observes without changing what
    // happens. It sees a touch if the menu did not claim it first.
    touches().addScriptHandler(
        nullptr,
        [&](const std::string& e, float x, float y) {
            if (e == "began") wentOn.push_back(Vec2(x, y));
            return false;
        },
        false, 10, false);
    m = open();
    tapOn(m->labels[0].get());  // inside: claimed
    EXPECT_TRUE(wentOn.empty());
    m = open();
    // The point (5, 5) lies outside the menu. The menu closes and the same touch reaches the
    // handler above, while called keeps its three entries.
    touches().tap(Vec2(5, 5));  // outside: closes, the touch goes on
    EXPECT_EQ(m->getRootNode()->getParent(), nullptr);
    EXPECT_EQ(wentOn, std::vector<Vec2>{Vec2(5, 5)});
    EXPECT_EQ(called, (std::vector<int>{3, 1, 1}));
    // An empty menu closes without a callback.
    ui->showPopupMenu(yr::Size(160, 100), {});
    m = ui->getPopupMenu();
    // With no labels to aim at, the tap goes to the menu's own root.
    tapOn(m->getRootNode().get());
    EXPECT_EQ(m->getRootNode()->getParent(), nullptr);
    EXPECT_EQ(called.size(), 3u);
}

TEST_F(DialogsTest, ScrollIndicatorArrowsAndTheirErrors) {
    yr::LogCapture log;
    LoginScrollIndicator::createIndicator(nullptr);
    LoginScrollIndicator::setIndicatorVisible(nullptr, true);
    // Each call with a null view logs one line and returns without touching it.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("targetScrollView error"));
    // The head arrow is turned by the direction, the tail is not; each shows only while the
    // indicator is on and more content lies beyond its end.
    for (auto [direction, headTurn] : {std::pair{yr::kYRScrollViewDirectionVertical, 180.0f},
                                       std::pair{yr::kYRScrollViewDirectionHorizontal, -90.0f}}) {
        SCOPED_TRACE(direction);
        // The content is 300 long in a 100 long view, so 200 lie out of sight. A vertical list
        // shows its top at offset -200 and a horizontal one its left end at 0.
        auto v = yr::YRScrollView::create({100, 100});
        v->setDirection(direction);
        v->setContentSize({300, 300});
        // At the top of a vertical list and at the left of a horizontal one.
        v->setContentOffset(
            direction == yr::kYRScrollViewDirectionVertical ? Vec2(0, -200) : Vec2(0, 0), false);
        LoginScrollIndicator::createIndicator(v.get());
        // The arrows are the sprites among the view's children, in child order: the head first,
        // then the tail. The checks below rely on that order.
        std::vector<yr::Node*> arrows;
        for (auto& c : v->getChildren())
            if (dynamic_cast<yr::Sprite*>(c.get())) arrows.push_back(c.get());
        ASSERT_EQ(arrows.size(), 2u);
        EXPECT_FLOAT_EQ(arrows[0]->getRotation(), headTurn);
        EXPECT_FLOAT_EQ(arrows[1]->getRotation(), 0);
        // Creating the indicator shows nothing until it is switched on, even though more content
        // lies beyond the tail.
        EXPECT_FALSE(arrows[0]->isVisible());
        EXPECT_FALSE(arrows[1]->isVisible());
        LoginScrollIndicator::setIndicatorVisible(v.get(), true);
        EXPECT_FALSE(arrows[0]->isVisible());  // nothing before the start
        EXPECT_TRUE(arrows[1]->isVisible());
        LoginScrollIndicator::setIndicatorVisible(v.get(), false);
        EXPECT_FALSE(arrows[1]->isVisible());
    }
    // Switching the indicator on and off found both arrows by name in either direction.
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
    // The two advances add up to the default five seconds, so the box is seen just before and just
    // after its end.
    advance(4.9);
    EXPECT_TRUE(ui->isShowing("Tip1"));
    advance(0.1);
    EXPECT_FALSE(ui->isShowing("Tip1"));
    // From here the old box pointer is dead; box is assigned anew before it is used again.
    EXPECT_EQ(ui->getViewByName("Tip1"), nullptr);  // deleted on hide
    EXPECT_EQ(closed, 1);
    // Further time must not run the close callback again.
    advance(10);
    EXPECT_EQ(closed, 1);

    box = ui->showPromptBox("Tip2", Value(2));
    box->setBtn("确定", [&](const Value&) { ++pressed; });
    box->setBtn("确定", [&](const Value&) { ++pressed; });
    box->startAutoClose();
    advance(1);
    // The touch comes one second into the countdown and cancels it: ten seconds later the box is
    // still shown. pressed is 1, so the tap ran one of the two callbacks.
    tapOn(box->btn.get());
    advance(10);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(ui->isShowing("Tip2"));
    int buttons = 0;
    // Icon frames are control buttons too, so the count includes the two of this compare box.
    for (auto& c : box->getContentNode()->getChildren())
        buttons += dynamic_cast<yr::ControlButton*>(c.get()) != nullptr;
    EXPECT_EQ(buttons, 3);  // two icon frames and one button: the second setBtn replaced the first
}

TEST_F(PromptBoxTest, ABoxHiddenWhileItsTimerRunsStopsTheTimer) {
    int closed = 0;
    auto* box = ui->showPromptBox("Tip", Value(4));
    box->setCloseNodify([&](const Value&) { ++closed; });
    box->startAutoClose(2);
    // Hiding the box by name deletes it with its two second timer still running. The timer must go
    // with it, or it would fire on a freed box.
    ui->hideUI("Tip");
    EXPECT_EQ(ui->getViewByName("Tip"), nullptr);
    advance(3);
    // Being hidden from outside does not count as closing, so the callback stays unrun, and the
    // scheduler holds nothing more.
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(yr::Director::getInstance().scheduler().count(), 0u);
}

TEST_F(PromptBoxTest, IconNamesArePlainFileNames) {
    yr::LogCapture log;
    auto* box = static_cast<DescribePromptBox*>(ui->showPromptBox("D", Value(1)));
    // A name with a slash, a backslash or a parent step could lead out of the picture folder, so
    // each is refused and the icon stays unset.
    for (const char* bad : {"../secret", "a/b", "a\\b", ".."}) {
        box->setIcon(std::string(bad));
        EXPECT_EQ(box->icon, nullptr) << bad;
    }
    EXPECT_TRUE(log.contains("refused icon name ../secret"));
    auto node = yr::Node::create();
    // A ready made node is taken as it is, with no name to check.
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
    // Opens the box with the argument "arg" and the old name in the edit field. The callback
    // checks that the argument comes back unchanged and records the text with the button id.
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
    // A title of blanks counts as no title, so its frame is hidden.
    EXPECT_FALSE(box->labelFrame->isVisible());
    ASSERT_EQ(box->btns.size(), 2u);
    EXPECT_EQ(box->btns[0].pic, "login_word_button_cancel.png");  // the default list shows pictures
    ui->hideUI("MessageBoxWithEdit");
    ASSERT_EQ(calls.size(), 1u);
    // No button was pressed, so the id is -1, but the edit text is still reported.
    EXPECT_EQ(calls[0], (std::pair<std::string, int>{"旧名字", -1}));
    // Reused: a titled opening with own buttons; a press reports its id once.
    box = open(" 改名 ", std::vector<MsgButton>{{"确定", 0}, {"取消", 1}});
    EXPECT_TRUE(box->labelFrame->isVisible());
    // The blanks around the title are trimmed.
    EXPECT_EQ(box->title->getString(), "改名");
    // Buttons given by the caller are drawn as text, so they have no picture name.
    EXPECT_EQ(box->btns[0].pic, "");
    tapOn(box->btns[0].obj.get());
    // The press and the hide that follows it make one report between them, not two.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].second, 0);
    EXPECT_FALSE(ui->isShowing("MessageBoxWithEdit"));
    // Shown by name without new arguments, the box still has its earlier callback. A leftover
    // press would report 0 here instead of -1.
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
    // The start height is read before any time passes, so it does not yet include the tip's own
    // move.
    float y0 = first->getPositionY();
    ui->ShowTipsWithItem("1002", 1);
    // After 0.2 s the moves are done but the one second wait is not, so the height is steady when
    // it is compared.
    advance(0.2);
    EXPECT_FLOAT_EQ(first->getPositionY(), y0 + 140);  // its own pick and the second one's
    // Together with the 0.2 s above this makes 2.3 s, past the 2.0 s that the four stages add up
    // to.
    advance(2.1);  // wait 1 s, fade 0.1 s, fly 0.8 s, fade 0.1 s
    EXPECT_EQ(ui->getDialogRootNode()->getChildrenCount(), 0u);
    // A tip that has flown away must also unbind its pick handler, or a later pick would reach a
    // removed node.
    EXPECT_EQ(GlobalEventSystem->boundCount("EventPickLootItem"), 0u);
}

}  // namespace
