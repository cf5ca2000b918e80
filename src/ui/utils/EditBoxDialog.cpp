/*
 * Keeps the number nowhere but in the edit box text: every change reads it with getNum and writes
 * it back with setNum. The plus and minus buttons go through add and sub, which check the limit
 * and report kind 1, while typing only clamps the field. OK and Cancel just record the choice in
 * pressOk and close the dialog; the final report is sent from onExit. The limits should be set
 * before the number is changed, as setRange does not touch the text.
 */
#include "src/ui/utils/EditBoxDialog.h"

#include <charconv>
#include <tuple>

#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"
#include "src/config/LoginWords.h"
#include "src/ui/UIFactory.h"

using namespace yr;

EditBoxDialog::EditBoxDialog() {
    viewName = "EditBoxDialog";
    init(Size(380, 190));
    float s = VisibleRect::YRGetScale();
    editBox = createEditBoxWithSizeAndBackground(Size(200 * s, 40 * s),
                                                 std::string("login_editBox_bg.png"));
    // Shared by all handlers below: each holds a plain this and must see that the dialog still
    // exists before using it.
    std::weak_ptr<bool> alive = aliveToken();
    if (editBox) {
        editBox->setInputMode(EditBoxInputMode::Numeric);
        contentNode->addChild(editBox);
        VisibleRect::relativePosition(editBox.get(), contentNode.get(),
                                      LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE, Vec2(0, -8));
        editBox->registerScriptEditBoxHandler([this, alive](const std::string& event, EditBox*) {
            if (!alive.expired() && (event == "ended" || event == "changed")) clampField();
        });
    }
    // Turns a signed step into a handler: step(1) calls add(1), step(-1) calls sub(1). Each button
    // gets the same handler for both of its callbacks.
    auto step = [this, alive](long long d) {
        return [this, alive, d] {
            if (alive.expired()) return;
            if (d > 0)
                add(d);
            else
                sub(-d);
        };
    };
    btnMinus =
        createLongPressButton("login_btn_minus.png", "login_btn_minus.png", step(-1), step(-1));
    btnAdd = createLongPressButton("login_btn_add.png", "login_btn_add.png", step(1), step(1));
    // The step buttons are placed against the edit box, so without one they are not added to the
    // dialog.
    if (editBox) {
        if (btnMinus) {
            contentNode->addChild(btnMinus);
            VisibleRect::relativePosition(btnMinus.get(), editBox.get(),
                                          LAYOUT_LEFT_OUTSIDE | LAYOUT_CENTER_Y, Vec2(-10, 0));
        }
        if (btnAdd) {
            contentNode->addChild(btnAdd);
            VisibleRect::relativePosition(btnAdd.get(), editBox.get(),
                                          LAYOUT_RIGHT_OUTSIDE | LAYOUT_CENTER_Y, Vec2(10, 0));
        }
    }
    // The button is scaled by the factory and the label's font by s, so the label is the
    // button's sibling (as on the message box), not its child.
    auto makeButton = [&](int word, float dx, bool ok) -> std::pair<ControlButton::Ptr, Node::Ptr> {
        auto b = createButtonWithFramename(std::string("login_btn_1_select.png"));
        // An empty pair leaves both the button and its label member null.
        if (!b) return {};
        b->setTouchPriority(UIPriority::Control);
        contentNode->addChild(b);
        auto label = createLabelWithStringFontSizeColorAndDimension(
            Config::LoginWords[word], "Arial", FSIZE("Size2") * s, FCOLOR("ColorWhite1"));
        contentNode->addChild(label, 1);
        if (editBox) {
            VisibleRect::relativePosition(b.get(), editBox.get(), LAYOUT_BOTTOM_OUTSIDE,
                                          Vec2(0, -10));
            // relativePosition has set the height, 10 below the box; this then replaces x alone.
            // With s = 1.5 and dx = 90 the button stands 135 to the right of the box's centre.
            b->setPositionX(editBox->getPositionX() + dx * s);
        }
        VisibleRect::relativePosition(label.get(), b.get(), LAYOUT_CENTER);
        b->addHandleOfControlEvent(
            [this, alive, ok](ControlButton*, int) {
                if (alive.expired()) return;
                // Must be set before close(), because onExit reads it to choose the kind it
                // reports.
                pressOk = ok;
                close();
            },
            kControlEventTouchUpInside);
        return {b, label};
    };
    std::tie(btnOk, okLabel) = makeButton(10043, 90, true);
    std::tie(btnCancel, cancelLabel) = makeButton(10045, -90, false);
}

// No value keeps the present title, while an empty string blanks it. The label is created and
// handed to the form once; later calls only change its text.
void EditBoxDialog::setTitleText(const std::optional<std::string>& text) {
    if (!text) return;
    titleText = *text;
    if (titleLabel) {
        titleLabel->setString(*text);
        return;
    }
    titleLabel =
        createLabelWithStringFontSizeColorAndDimension(*text, "Arial", 25, FCOLOR("ColorWhite3"));
    setFormTitle(titleLabel, TitleAlign::Center);
}

void EditBoxDialog::setNotify(const Value& arg, Notify func) {
    notify.arg = arg;
    notify.func = std::move(func);
}

// Writes the number without checking the range; add, sub and clampField check before they call it.
void EditBoxDialog::setNum(long long n) {
    if (editBox) editBox->setText(std::to_string(n));
}

std::optional<long long> EditBoxDialog::parseNum(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars does not accept a leading plus, so it is skipped by hand; a lone "+" is then
    // refused as empty.
    if (*b == '+') ++b;
    if (b == e) return std::nullopt;
    long long v = 0;
    auto r = std::from_chars(b, e, v);
    // The whole text must be used up: "12a" stops at the "a" and gives none, and a number too
    // large for long long sets an error code.
    if (r.ec != std::errc() || r.ptr != e) return std::nullopt;
    // Once the plus is skipped, from_chars would accept the minus and read "+-1" as -1.
    if (b != text.data() && *b == '-') return std::nullopt;  // "+-1"
    return v;
}

std::optional<long long> EditBoxDialog::getNum() const {
    return editBox ? parseNum(editBox->getText()) : std::nullopt;
}

// A missing value keeps the earlier limit, so a limit once set can be changed here but not
// removed.
void EditBoxDialog::setRange(std::optional<long long> lo, std::optional<long long> hi) {
    if (lo) min = lo;
    if (hi) max = hi;
}

void EditBoxDialog::onEnter(const Value&) {
    // Clears an OK left from the last time the dialog was open, which would otherwise be reported
    // as kind 2 again.
    pressOk = false;
}

void EditBoxDialog::onExit() {
    report(pressOk ? 2 : 3);
}

// The callback gets copies: it may set a new notify record (the dialog opened again) or release
// the dialog.
void EditBoxDialog::report(int kind) {
    if (!notify.func) return;
    auto func = notify.func;
    Value arg = notify.arg;
    // The number is read at the moment of the report and is none when the field does not hold a
    // whole number.
    auto num = getNum();
    std::string title = titleText;
    callOut([&] { func(arg, kind, num, title); });
}

void EditBoxDialog::add(long long step) {
    auto n = getNum();
    long long next = 0;
    // An unreadable field or an overflow changes nothing and sends no report. The same goes for
    // the limit below: with max 10, a step from 10 gives 11 and is dropped.
    if (!n || __builtin_add_overflow(*n, step, &next)) return;
    if (max && next > *max) return;
    setNum(next);
    report(1);
}

void EditBoxDialog::sub(long long step) {
    auto n = getNum();
    long long next = 0;
    if (!n || __builtin_sub_overflow(*n, step, &next)) return;
    // Without a set minimum the lower bound is 1, so a step down from 1 is refused; reaching 0
    // needs a minimum of 0 or less.
    if (next < lowerBound()) return;
    setNum(next);
    report(1);
}

void EditBoxDialog::clampField() {
    auto n = getNum();
    // Text that is not a number is left alone, so the field can be emptied and typed anew. With a
    // range of 5 to 20, 3 becomes 5 and 50 becomes 20.
    if (!n) return;
    if (*n < lowerBound())
        setNum(lowerBound());
    else if (max && *n > *max)
        setNum(*max);
}
