/*
 * Asks for a line of text in a framed box and reports it when the box leaves the screen. The
 * constructor makes the frame and default buttons, initView() adds the title and edit field, and
 * layout() lines the buttons up under that field, so it belongs after both. A press only stores
 * its id and closes; onExit() then gathers the text and id and calls the callback. The same object
 * can be shown again, so the stored press is cleared each time.
 */
#include "src/ui/MessageBoxWithEdit.h"

#include <algorithm>

#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"
#include "src/config/LoginWords.h"
#include "src/ui/UIFactory.h"

using namespace yr;

namespace {
struct DefaultEntry {
    int word;
    int id;
    const char* pic;
};
// The position is the button's slot, left then right, and setBtns() compares each entry with the
// row of the same slot.
const DefaultEntry kDefaults[] = {
    {10045, 1, "login_word_button_cancel.png"},
    {10043, 2, "login_word_button_sure.png"},
};

// "  ab " gives b = 2 and e = 3, hence "ab"; a string of nothing but white space gives an empty
// one.
std::string trim(const std::string& s) {
    const char* ws = " \t\r\n\f\v";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}
}  // namespace

MessageBoxWithEdit::MessageBoxWithEdit() {
    viewName = "MessageBoxWithEdit";
    initWithBg(Size(450, 240), "com_kuang_ui.png", false);
    // In a constructor the call reaches this class's own version, even for an object of a derived
    // class.
    registerScriptTouchHandler();
    setBtns(std::nullopt);
}

void MessageBoxWithEdit::registerScriptTouchHandler() {
    // The token is tested before this is used, as the root node may outlive the box.
    std::weak_ptr<bool> alive = aliveToken();
    rootNode->registerScriptTouchHandler(
        [this, alive](const std::string& e, float x, float y) {
            return !alive.expired() && touchHandler(e, x, y);
        },
        false, UIPriority::Control, true);
}

bool MessageBoxWithEdit::touchHandler(const std::string&, float x, float y) {
    if (!contentNode->isVisible() || !contentNode->getParent() || !rootNode->getParent())
        return false;
    // A bounding box is given in the parent's coordinates, so the point is converted to those and
    // not to the node's own.
    Vec2 p = contentNode->getParent()->convertToNodeSpace(Vec2(x, y));
    return contentNode->getBoundingBox().containsPoint(p);
}

// The parts are made on the first call only. Later calls change just the title, and the edit field
// keeps its text until reset() or setEditWord().
void MessageBoxWithEdit::initView(const std::string& text) {
    if (!labelFrame) {
        labelFrame = createSpriteWithFrameName(RES(Value("login_chat_light.png")));
        // An empty node stands in for a missing picture, so the title still has a parent.
        if (!labelFrame) labelFrame = Node::create();
        setFormTitle(labelFrame, TitleAlign::Center);
        title = createLabelWithStringFontSizeColorAndDimension("", "Arial", float(FSIZE("Size4")),
                                                               FCOLOR("ColorYellow4"));
        labelFrame->addChild(title);
        Size fs = labelFrame->getContentSize();
        title->setPosition(fs.width / 2, fs.height / 2);
        editBox = createEditBoxWithSizeAndBackground(editBoxSize, std::string("common_shuru.png"));
        if (editBox) {
            contentNode->addChild(editBox);
            // Centres the field across the box first; the next call then sets its height, 60 below
            // the title.
            VisibleRect::relativePosition(editBox.get(), contentNode.get(), LAYOUT_CENTER_X);
            VisibleRect::relativePosition(editBox.get(), labelFrame.get(), LAYOUT_BOTTOM_OUTSIDE,
                                          Vec2(0, -60));
        }
    }
    // A blank title hides the whole title frame, with the label inside it.
    std::string t = trim(text);
    labelFrame->setVisible(!t.empty());
    title->setString(t);
}

// Has no effect before initView() has made the field. Without a size the font size stays as it
// was.
void MessageBoxWithEdit::setEditWord(const std::string& word, std::optional<float> size) {
    if (!editBox) return;
    editBox->setFontName("Arial");
    editBox->setText(word);
    if (size) editBox->setFontSize(*size);
}

void MessageBoxWithEdit::reset() {
    if (editBox) editBox->setText("");
}

// Gives an empty string while there is no edit field, so onExit() can call it at any time.
std::string MessageBoxWithEdit::getText() const {
    return editBox ? editBox->getText() : std::string();
}

void MessageBoxWithEdit::setNotify(const Value& arg, Notify func) {
    notify.arg = arg;
    notify.func = std::move(func);
}

// Rebuilds the buttons but does not place them; layout() has to follow. An absent list brings the
// defaults, while an empty list leaves no buttons.
void MessageBoxWithEdit::setBtns(const std::optional<std::vector<MsgButton>>& list) {
    for (auto& e : btns) {
        if (e.obj && e.obj->getParent()) e.obj->removeFromParentAndCleanup(true);
        if (e.label && e.label->getParent()) e.label->removeFromParentAndCleanup(true);
    }
    btns.clear();
    btnHeight = btnWidth = 0;
    std::vector<MsgButton> entries;
    if (list)
        entries = *list;
    else
        for (const auto& d : kDefaults) entries.push_back({Config::LoginWords[d.word], d.id});
    // The cut to two also keeps kDefaults[i] below within its two rows.
    if (entries.size() > 2) entries.resize(2);
    std::weak_ptr<bool> alive = aliveToken();
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry e{entries[i].text, entries[i].id, "", nullptr, nullptr};
        // Only an entry with the default text and id in the default slot gets the word picture.
        // The same two entries in swapped order get plain text labels.
        bool isDefault = entries[i].text == Config::LoginWords[kDefaults[i].word] &&
                         entries[i].id == kDefaults[i].id;
        e.obj = createButtonWithFramename(std::string("common_btn_red_frame.png"));
        if (!e.obj) continue;
        e.obj->setTouchPriority(UIPriority::Control);
        if (isDefault) {
            e.pic = kDefaults[i].pic;
            e.label = createSpriteWithFrameName(RES(Value(e.pic)));
        } else {
            e.label = createLabelWithStringFontSizeColorAndDimension(
                e.text, "Arial", FSIZE("Size2") * VisibleRect::YRGetScale(),
                FCOLOR("ColorYellow7"));
        }
        contentNode->addChild(e.obj, 50);
        if (e.label) contentNode->addChild(e.label, 60);
        Size bs = e.obj->getBoundingBox().size;
        btnHeight = std::max(btnHeight, bs.height);
        btnWidth += bs.width;
        e.obj->addHandleOfControlEvent(
            [this, alive, i](ControlButton*, int) {
                if (alive.expired() || i >= btns.size()) return;
                // The press is stored before close(), because hiding the box leads to onExit(),
                // which reads the id.
                pressBtn.text = btns[i].text;
                pressBtn.id = btns[i].id;
                close();
            },
            kControlEventTouchUpInside);
        btns.push_back(std::move(e));
    }
}

void MessageBoxWithEdit::layout() {
    size_t n = btns.size();
    // The row is 300 wide, like the default edit field: two buttons of 120 leave a gap of 60, and
    // wider ones stop at 0 instead of overlapping.
    float gap = n > 1 ? std::max(0.0f, (300 - btnWidth) / float(n - 1)) : 0;
    for (size_t i = 0; i < n; ++i) {
        Node* b = btns[i].obj.get();
        if (i == 0) {
            // Without an edit field there is nothing to align to, and the first button stays where
            // it is.
            if (editBox) {
                VisibleRect::relativePosition(
                    b, editBox.get(), LAYOUT_LEFT_INSIDE | LAYOUT_BOTTOM_OUTSIDE, Vec2(0, -8));
            }
        } else {
            VisibleRect::relativePosition(b, btns[i - 1].obj.get(),
                                          LAYOUT_RIGHT_OUTSIDE | LAYOUT_CENTER_Y, Vec2(gap, 0));
        }
        if (btns[i].label) VisibleRect::relativePosition(btns[i].label.get(), b, LAYOUT_CENTER);
    }
}

// Everything is copied and the press cleared before the callback, which may show the box again or
// set a new callback. A later hide without a press therefore reports -1.
void MessageBoxWithEdit::onExit() {
    auto func = notify.func;
    Value arg = notify.arg;
    std::string t = getText();
    int id = pressBtn.id;
    pressBtn.text.clear();
    pressBtn.id = -1;
    if (func) callOut([&] { func(arg, t, id); });
}
