/*
 * Shows a text field and routes keyboard input to the one box that has the focus. The focus, its
 * touch watcher and the keyboard hook are file-wide state shared by the boxes, while the text
 * rules live in EditText. A tap passes through onTouchBegan() and onTouchEnded() to
 * openKeyboard(); host input then enters by the static calls, changes the text and reaches the
 * handler through fire(). Setters store their value and call refresh(), which brings the label and
 * backgrounds in line with the state.
 */
#include "platform/engine/EditBox.h"

#include <algorithm>

#include "platform/engine/DesktopHost.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"

namespace yr {
namespace {

constexpr float kPadding = 8;

// The box being edited (at most one) and the host's keyboard hook.
EditBox* g_focused = nullptr;
// Id of the watcher that looks for touches outside the focused box; -1 while nothing is being
// edited.
int g_watch = -1;
std::function<void(bool, EditBox*)> g_hook;

// The window's keyboard goes to the box being edited.
void installHostTextInput() {
    // The callbacks are installed once, by the first box made. They capture no box and go through
    // the static calls, so they serve whichever box is focused at the time.
    static bool done = false;
    if (done) return;
    done = true;
    auto& in = hostTextInput();
    in.text = [](const std::string& s) { EditBox::insertText(s); };
    in.backspace = [] { EditBox::deleteBackward(); };
    in.enter = [] { EditBox::sendReturn(); };
}

}  // namespace

EditBox::Ptr EditBox::create(Size size, Scale9Sprite::Ptr normal, Scale9Sprite::Ptr pressed,
                             Scale9Sprite::Ptr disabled) {
    if (!normal) {
        log("EditBox::create: no background");
        return nullptr;
    }
    return std::make_shared<EditBox>(size, std::move(normal), std::move(pressed),
                                     std::move(disabled));
}

EditBox::EditBox(Size size, Scale9Sprite::Ptr normal, Scale9Sprite::Ptr pressed,
                 Scale9Sprite::Ptr disabled)
    : normal_(std::move(normal)), pressed_(std::move(pressed)), disabled_(std::move(disabled)) {
    installHostTextInput();
    Node::setAnchorPoint({0.5f, 0.5f});
    // A background may come from another parent, so it is taken out without cleanup before it is
    // added here. It sits at -1, behind the label at 1.
    for (auto* bg : {&normal_, &pressed_, &disabled_})
        if (*bg) {
            (*bg)->removeFromParentAndCleanup(false);
            addChild(*bg, -1);
        }
    label_ = Label::create("", fontName_, fontSize_);
    label_->setAnchorPoint({0, 0.5f});
    addChild(label_, 1);
    touch_.setPriority(kControlDefaultTouchPriority);
    // The last callback only drops the pressed look: a press that ends that way does not open the
    // keyboard.
    touch_.setPhases(this, {[this](Vec2 p) { return onTouchBegan(p); }, nullptr,
                            [this](Vec2 p) { onTouchEnded(p); },
                            [this](Vec2) {
                                pressing_ = false;
                                refresh();
                            }});
    // Must stay after the label and backgrounds are set up, since it calls refresh(), which uses
    // the label without a null check.
    setContentSize(size);
}

// Does not go through closeKeyboard(): the hook gets null in place of a box that is being
// destroyed, and no "ended" event is fired.
EditBox::~EditBox() {
    if (g_focused == this) {
        g_focused = nullptr;
        ControlTouch::unwatch(g_watch);
        g_watch = -1;
        if (g_hook) g_hook(false, nullptr);
    }
}

void EditBox::setContentSize(Size s) {
    Node::setContentSize(s);
    refresh();
}

void EditBox::setText(const std::string& text) {
    text_.set(text);
    refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void EditBox::setFont(const std::string& name, float size) {
    fontName_ = name;
    fontSize_ = size;
    refresh();
}
void EditBox::setFontName(const std::string& name) {
    setFont(name, fontSize_);
}
void EditBox::setFontSize(float size) {
    setFont(fontName_, size);
}
void EditBox::setFontColor(Color3B c) {
    fontColor_ = c;
    refresh();
}
void EditBox::setPlaceholderFont(const std::string& name, float size) {
    placeholderFontName_ = name;
    placeholderFontSize_ = size;
    refresh();
}
void EditBox::setPlaceholderFontColor(Color3B c) {
    placeholderColor_ = c;
    refresh();
}

void EditBox::setMaxLength(int n) {
    text_.setMaxLength(n);
    refresh();
}

void EditBox::setInputFlag(EditBoxInputFlag f) {
    flag_ = f;
    text_.setPassword(f == EditBoxInputFlag::Password);
    refresh();
}

void EditBox::setEnabled(bool on) {
    enabled_ = on;
    if (!on) {
        pressing_ = false;
        // When this box is being edited, the handler hears "ended" from here, with isEnabled()
        // already false.
        closeKeyboard();
    }
    refresh();
}

std::string EditBox::displayedText() const {
    return text_.length() ? text_.display() : placeholder_;
}

void EditBox::refresh() {
    Size s = getContentSize();
    for (auto* bg : {normal_.get(), pressed_.get(), disabled_.get()})
        if (bg) {
            bg->setPreferredSize(s);
            bg->setAnchorPoint({0.5f, 0.5f});
            bg->setPosition(s.width / 2, s.height / 2);
        }
    // A state without a background of its own falls back to the normal one, which create()
    // requires. Disabled wins over pressed.
    Scale9Sprite* shown = normal_.get();
    if (!enabled_ && disabled_)
        shown = disabled_.get();
    else if (pressing_ && pressed_)
        shown = pressed_.get();
    for (auto* bg : {normal_.get(), pressed_.get(), disabled_.get()})
        if (bg) bg->setVisible(bg == shown);

    bool empty = text_.length() == 0;
    label_->setFontName(empty ? placeholderFontName_ : fontName_);
    label_->setFontSize(empty ? placeholderFontSize_ : fontSize_);
    label_->setColor(empty ? placeholderColor_ : fontColor_);
    label_->setString(displayedText());
    // A text wider than the field shows its end (the part being typed).
    float inner = std::max(0.f, s.width - 2 * kPadding);
    float w = label_->getContentSize().width;
    // In a field 200 wide the inner width is 184. A text 250 wide is 66 too long, so the label
    // starts at 8 - 66 = -58 and ends at 192, the right padding edge. A text that fits starts at
    // 8.
    label_->setPosition(kPadding - std::max(0.f, w - inner), s.height / 2);
}

void EditBox::fire(const char* event) {
    if (!handler_) return;
    // The handler may drop the last outside reference to the box or replace the handler itself, so
    // both the box and a copy of the handler are held during the call.
    auto keep = ptr();
    Handler h = handler_;
    h(event, this);
}

void EditBox::typedChanged() {
    refresh();
    fire("changed");
}

void EditBox::openKeyboard() {
    if (g_focused == this || !enabled_ || !ControlTouch::isShownOnScreen(this)) return;
    // The previous box finishes first, so its hook call and "ended" event come before this box's
    // opening ones.
    if (g_focused) g_focused->closeKeyboard();
    g_focused = this;
    // Reads the focus when the touch comes and captures no box. A touch inside the focused box
    // leaves editing on.
    g_watch = ControlTouch::watchBegins([](Vec2 world) {
        if (g_focused && !g_focused->isTouchInside(world)) g_focused->closeKeyboard();
    });
    markDirty();
    if (g_hook) g_hook(true, this);
    fire("began");
}

void EditBox::closeKeyboard() {
    if (g_focused != this) return;
    // The focus is cleared before the hook and the event run, so a handler sees isEditing() as
    // false, and calling closeKeyboard() again from it returns at the check above.
    g_focused = nullptr;
    ControlTouch::unwatch(g_watch);
    g_watch = -1;
    markDirty();
    if (g_hook) g_hook(false, this);
    fire("ended");
}

EditBox* EditBox::focused() {
    return g_focused;
}

bool EditBox::insertText(std::string_view utf8) {
    if (!g_focused) return false;
    // "changed" fires only when at least one character was taken. The result is true even if the
    // text was refused, because it tells whether a box had the focus.
    if (g_focused->text_.insert(utf8)) g_focused->typedChanged();
    return true;
}

bool EditBox::deleteBackward() {
    if (!g_focused) return false;
    if (g_focused->text_.deleteBackward()) g_focused->typedChanged();
    return true;
}

bool EditBox::sendReturn() {
    if (!g_focused) return false;
    // Holds the box through both events: the "ended" handler may let go of it before "return" is
    // fired.
    auto box = std::static_pointer_cast<EditBox>(g_focused->ptr());
    box->closeKeyboard();
    box->fire("return");
    return true;
}

void EditBox::setKeyboardHook(std::function<void(bool, EditBox*)> hook) {
    g_hook = std::move(hook);
}

bool EditBox::isTouchInside(Vec2 world) const {
    // The bounding box is in the parent's space, so the point is converted to that space and not
    // to the box's own. Without a parent the world point is used as it is.
    Vec2 p = getParent() ? getParent()->convertToNodeSpace(world) : world;
    return getBoundingBox().containsPoint(p);
}

bool EditBox::onTouchBegan(Vec2 world) {
    if (!enabled_ || !ControlTouch::isShownOnScreen(this) || !isTouchInside(world)) return false;
    pressing_ = true;
    refresh();
    return true;
}

void EditBox::onTouchEnded(Vec2 world) {
    // Disabling the box or leaving the scene during a press clears the flag, and the release then
    // does nothing. A release outside the box ends the press without opening the keyboard.
    if (!pressing_) return;
    pressing_ = false;
    refresh();
    if (isTouchInside(world)) openKeyboard();
}

void EditBox::onEnter() {
    Node::onEnter();
    touch_.attach();
}

void EditBox::onExit() {
    touch_.detach();
    pressing_ = false;
    // A box that leaves the scene gives up the focus, so later typing does not go to it.
    closeKeyboard();
    Node::onExit();
}

void EditBox::draw(Renderer& r, const DrawState& state) {
    if (!isEditing()) return;
    // The caret right of the text.
    Size s = getContentSize();
    float x = label_->getPositionX() + label_->getContentSize().width + 1;
    float h = std::min(s.height, fontSize_ * 1.2f);
    Color4B c{fontColor_.r, fontColor_.g, fontColor_.b, uint8_t(255 * state.opacity)};
    // With a text too long for a field 200 wide, the label ends at 192 and the caret starts at
    // 193. The cap of width minus 4 takes effect only in fields narrower than 13. The caret is 1.2
    // times the font size high, 24 for size 20, but no higher than the field.
    r.fillRect(Rect(std::min(x, s.width - kPadding / 2), (s.height - h) / 2, 2, h), state.transform,
               c);
}

void EditBox::visit(Renderer& r, const DrawState& parent) {
    visitClipped(*this, r, parent);
}

}  // namespace yr
