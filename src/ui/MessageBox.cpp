/*
 * Builds a framed text box with a row of buttons and reports how it ended through a callback.
 * layout() turns the text into a holder node, makes the default buttons if none exist, sizes the
 * frame around both and then places the buttons. A press or the close button sets ended_, so one
 * end is reported, and notifyOnce() hands the remembered button to the callback. Boxes that
 * swallow all touches also stand in a shared list, from which isTopModal() finds the one allowed
 * to react.
 */
#include "src/ui/MessageBox.h"

#include <algorithm>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/engine/Sprite.h"
#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"
#include "src/ui/UIFactory.h"

using namespace yr;

namespace {
float S() {
    return VisibleRect::YRGetScale();
}
float minWidth() {
    return 360 * S();
}
float minTextHeight() {
    return 120 * S();
}
// Taller text scrolls instead of growing the box: at scale 1 and a visible height of 960 the limit
// is 753.
float maxTextHeight() {
    return (Director::getInstance().getVisibleSize().height - 207) * S();
}
float hMargin() {
    return 20 * S();
}
float vMargin() {
    return 30 * S();
}
// Higher values draw on top: the scrolling text (55) over its plate (54), and a button's face (60)
// over the button (50).
constexpr int kZPlate = 54, kZScroll = 55, kZButton = 50, kZButtonFace = 60;

struct DefaultButton {
    const char* picture;
    int id;
};
// kSets refers to these rows by position, so reordering them changes every default set. The id is
// what the callback receives.
const DefaultButton kDefaults[] = {
    {"login_word_button_sure.png", 2},
    {"login_word_button_cancel.png", 1},
    {"word_button_iknow.png", 3},
};
// Button set -> positions in kDefaults, left to right.
const std::vector<std::vector<int>> kSets = {
    {0, 1, 2},  // ID_OKAndCANCEL: the whole list
    {1},        // ID_CANCEL
    {0},        // ID_OK
    {1, 0},     // ID_CANCELAndOK
    {2},        // ID_KNOW
};

// The search starts at the second character: "a.png" counts as a picture name, while a bare "png"
// is shown as text.
bool namesPicture(const std::string& text) {
    return text.size() > 1 && text.find("png", 1) != std::string::npos;
}

// The list holds plain pointers in the order the boxes became modal and owns none of them, so a
// box has to take itself out before it dies.
std::vector<MessageBox*>& modalBoxes() {
    static std::vector<MessageBox*> boxes;
    return boxes;
}

// Visibility is checked on the node and all its ancestors, since a hidden parent hides the node
// while its own flag stays true.
bool onScreen(const Node* n) {
    if (!n->isRunning()) return false;
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Position among the siblings, used to break ties between equal z orders; -1 for a node without a
// parent.
int drawIndex(const Node* n) {
    const Node* p = n->getParent();
    if (!p) return -1;
    const auto& kids = p->getChildren();
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i].get() == n) return int(i);
    return -1;
}
}  // namespace

MessageBox::MessageBox() {
    viewName = "MessageBox";
    myInit(Size(380, 120));
}

// Without this removal isTopModal() of another box would follow a dangling pointer.
MessageBox::~MessageBox() {
    auto& boxes = modalBoxes();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
}

MessageBox::Ptr MessageBox::create() {
    return std::make_shared<MessageBox>();
}

// An absent text leaves the former one in place. The change shows only after the next layout().
void MessageBox::setMsg(const std::optional<std::string>& t) {
    if (t) text = t;
}

// The old buttons must go, because layout() makes a default set only while btns is empty.
void MessageBox::setBtnTpye(std::optional<int> type) {
    btnType = type;
    removeButtons();
}

void MessageBox::setNotify(Notify func, const Value& arg) {
    notify.func = std::move(func);
    notify.arg = arg;
}

// Removing the box before adding it again prevents a duplicate entry and makes it the newest one,
// which counts when isTopModal() compares boxes with different parents.
void MessageBox::setSwallowAllTouch(bool flag) {
    isSwallowAllTouch = flag;
    auto& boxes = modalBoxes();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
    // The handler holds a bare this, so it tests the token first and does not touch a box that is
    // gone.
    std::weak_ptr<bool> alive = aliveToken();
    // A modal box is asked ahead of the controls (it lets its own buttons' touches go on to
    // them), so neither a covered box nor the screen beneath takes a touch through it.
    rootNode->registerScriptTouchHandler(
        [this, alive](const std::string& e, float x, float y) {
            return !alive.expired() && touchHandler(e, x, y);
        },
        false, flag ? UIPriority::UI : UIPriority::View, true);
    if (flag) boxes.push_back(this);
}

bool MessageBox::isTopModal() const {
    for (MessageBox* other : modalBoxes()) {
        if (other == this || !onScreen(other->rootNode.get())) continue;
        const Node* a = other->rootNode.get();
        const Node* b = rootNode.get();
        bool above;
        // Siblings compare by z order, then by child position: with both at z 1, the box at index
        // 5 lies above the one at index 3.
        if (a->getParent() == b->getParent()) {
            above = a->getLocalZOrder() > b->getLocalZOrder() ||
                    (a->getLocalZOrder() == b->getLocalZOrder() && drawIndex(a) > drawIndex(b));
        } else {
            // Z orders under different parents say nothing about each other, so the box that
            // became modal later counts as the upper one. If this box is not listed, its search
            // gives end() and no other box ranks above it here.
            auto& boxes = modalBoxes();
            above = std::find(boxes.begin(), boxes.end(), other) >
                    std::find(boxes.begin(), boxes.end(), this);
        }
        if (above) return false;
    }
    return true;
}

// True claims the touch and false lets it pass on. A hidden or detached box claims nothing, and a
// box that is not modal leaves the decision to the base class.
bool MessageBox::touchHandler(const std::string& event, float x, float y) {
    if (!rootNode->isVisible() || !rootNode->getParent()) return false;
    if (!isSwallowAllTouch) return LoginBaseUI::touchHandler(event, x, y);
    if (!isTopModal()) return false;
    Vec2 world(x, y);
    if (btnClose && btnClose->isTouchInside(world)) return false;
    for (const auto& e : btns)
        if (e.obj && e.obj->isTouchInside(world)) return false;
    return true;
}

// Makes the node that the scroll view will carry. It is at least minTextHeight() high, so a short
// text sits in the middle of it, while a longer one starts at its top.
void MessageBox::buildHolder() {
    if (labelNode && labelNode->getParent()) labelNode->removeFromParentAndCleanup(true);
    labelNode = nullptr;
    if (!text) return;
    int size6 = FSIZE("Size6");
    auto label = createLabelWithStringFontSizeColorAndDimension(*text, "Arial", float(size6),
                                                                FCOLOR("ColorWhite1"));
    float textWidth = minWidth() - hMargin();
    Size ls = label->getContentSize();
    // The label is first measured unwrapped. At scale 1 the limit is 360 - 20 = 340, so a text 500
    // wide is set to that width and measured again, as wrapping changes its height.
    if (ls.width > textWidth || ls.height >= 2.0f * size6) {
        label->setDimensions(Size(textWidth, 0));
        ls = label->getContentSize();
    }
    labelNode = Node::create();
    labelNode->setContentSize(Size(textWidth, std::max(ls.height, minTextHeight())));
    labelNode->addChild(label);
    if (labelNode->getContentSize().height <= minTextHeight())
        VisibleRect::relativePosition(label.get(), labelNode.get(), LAYOUT_CENTER);
    else
        VisibleRect::relativePosition(label.get(), labelNode.get(),
                                      LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE);
}

// The order matters: sizeFrame() reads the height of the holder and of the buttons, and
// placeButtons() aligns to the content node that sizeFrame() has just fitted.
void MessageBox::layout() {
    buildHolder();
    // Buttons given through setBtns() take precedence over the type. Type 3 picks rows 1 and 0, so
    // cancel (id 1) stands left of sure (id 2); a type outside 0 to 4 adds no buttons.
    if (btns.empty() && btnType && *btnType >= 0 && *btnType < int(kSets.size())) {
        std::vector<MsgButton> list;
        for (int i : kSets[size_t(*btnType)])
            list.push_back({kDefaults[i].picture, kDefaults[i].id});
        makeButtons(list);
    }
    sizeFrame();
    placeButtons();
}

void MessageBox::sizeFrame() {
    float boxH = minTextHeight();
    if (labelNode) {
        // At scale 1, a holder 120 high and buttons 50 high give 170, and three margins of 30 make
        // the box 260 high. Without a text the box keeps the minimum height.
        float h = std::min(labelNode->getContentSize().height, maxTextHeight()) + btnHeight;
        boxH = h + 3 * vMargin();
    }
    // The sizes above are already scaled: the frame takes them as they are.
    if (bg_di) {
        rootNode->removeChild(bg_di.get(), true);
        bg_di = nullptr;
    }
    initScaled(Size(minWidth() + hMargin(), boxH), std::nullopt);
    if (!labelNode) return;
    Size holder = labelNode->getContentSize();
    float viewH = std::min(holder.height, maxTextHeight());
    // The scroll view and its plate are made once; later layouts only resize them and swap the
    // container.
    if (!scrollView) {
        scrollView = createScrollViewWithSize(Size(holder.width, viewH));
        scrollView->setDirection(kYRScrollViewDirectionVertical);
        contentNode->addChild(scrollView, kZScroll);
        scrollBg = createScale9SpriteWithFrameNameAndSize("common_neibiankuang.png",
                                                          Size(holder.width, viewH));
        if (scrollBg) contentNode->addChild(scrollBg, kZPlate);
    } else {
        scrollView->setViewSize(Size(holder.width, viewH));
        if (scrollBg) scrollBg->setPreferredSize(Size(holder.width, viewH));
    }
    scrollView->setContainer(labelNode);
    scrollView->setContentSize(holder);
    scrollView->updateInset();
    // Starts at the top of the text: a holder of 500 in a view of 300 gives an offset of -200, and
    // a text that fits gives 0.
    scrollView->setContentOffset(Vec2(0, -(holder.height - viewH)), false);
    // If the plate picture is missing, the scroll view takes the plate's place under the top edge.
    Node* plate = scrollBg ? static_cast<Node*>(scrollBg.get()) : scrollView.get();
    VisibleRect::relativePosition(plate, contentNode.get(), LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE,
                                  Vec2(0, -5));
    if (scrollBg) VisibleRect::relativePosition(scrollView.get(), scrollBg.get(), LAYOUT_CENTER);
}

// The totals go back to zero because makeButtons() adds to them.
void MessageBox::removeButtons() {
    for (auto& e : btns) {
        if (e.obj && e.obj->getParent()) e.obj->removeFromParentAndCleanup(true);
        if (e.label && e.label->getParent()) e.label->removeFromParentAndCleanup(true);
    }
    btns.clear();
    btnHeight = btnWidth = 0;
}

void MessageBox::makeButtons(const std::vector<MsgButton>& list) {
    std::weak_ptr<bool> alive = aliveToken();
    for (const auto& b : list) {
        Entry e{b.text, b.id, nullptr, nullptr};
        e.obj = createButtonWithFramename(std::string("common_btn_red_frame.png"));
        if (!e.obj) continue;
        e.obj->setTouchPriority(UIPriority::Control);
        if (namesPicture(b.text))
            e.label = createSpriteWithFrameName(RES(Value(b.text)));
        else
            e.label = createLabelWithStringFontSizeColorAndDimension(
                b.text, "Arial", FSIZE("Size2") * S(), FCOLOR("ColorWhite1"));
        contentNode->addChild(e.obj, kZButton);
        if (e.label) contentNode->addChild(e.label, kZButtonFace);
        Size bs = e.obj->getBoundingBox().size;
        // The bounding box includes the button's scale, so these totals are sizes as drawn.
        btnHeight = std::max(btnHeight, bs.height);
        btnWidth += bs.width;
        // The index is the place in btns, not in the list, as a button that could not be made is
        // skipped. If the first of three fails, the second gets index 0, which press() then looks
        // up.
        size_t index = btns.size();
        e.obj->addHandleOfControlEvent(
            [this, alive, index](ControlButton*, int) {
                if (!alive.expired()) press(index);
            },
            kControlEventTouchUpInside);
        btns.push_back(std::move(e));
    }
}

void MessageBox::placeButtons() {
    size_t n = btns.size();
    if (n == 0) return;
    // The free width is shared between the buttons: at scale 1, two buttons of 120 leave 360 - 40
    // - 240 = 80 between them.
    float gap = n > 1 ? (minWidth() - 2 * hMargin() - btnWidth) / float(n - 1) : 0;
    for (size_t i = 0; i < n; ++i) {
        Node* b = btns[i].obj.get();
        if (n == 1) {
            VisibleRect::relativePosition(b, contentNode.get(),
                                          LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE);
        } else if (i == 0) {
            VisibleRect::relativePosition(b, contentNode.get(),
                                          LAYOUT_LEFT_INSIDE | LAYOUT_BOTTOM_INSIDE,
                                          Vec2(10 * S(), 0), false);
        } else {
            // Each further button hangs on the one before it, so they must be placed from left to
            // right.
            Node* prev = btns[i - 1].obj.get();
            VisibleRect::relativePosition(b, prev, LAYOUT_RIGHT_OUTSIDE | LAYOUT_CENTER_Y,
                                          Vec2(gap, 0), false);
        }
        if (btns[i].label) VisibleRect::relativePosition(btns[i].label.get(), b, LAYOUT_CENTER);
    }
}

// An absent list only clears the buttons, and the next layout() then makes the default set for
// btnType. A given list is sized and placed at once, without rebuilding the text.
void MessageBox::setBtns(const std::optional<std::vector<MsgButton>>& list) {
    removeButtons();
    if (!list) return;
    makeButtons(*list);
    sizeFrame();
    placeButtons();
}

// The box ends once: the first press wins, later touches before the destroy do nothing, and a
// button of a box covered by a newer modal box does not react.
void MessageBox::press(size_t index) {
    if (ended_ || index >= btns.size()) return;
    if (isSwallowAllTouch && !isTopModal()) return;
    ended_ = true;
    // The choice is stored before the callback runs, because notifyOnce() reads it from pressBtn.
    // If that returns false, the box must not be touched any more, so close() is skipped.
    pressBtn.text = btns[index].text;
    pressBtn.id = btns[index].id;
    if (!notifyOnce()) return;
    close();
}

// Returns false when the click is refused, because the box has ended or is covered. Otherwise the
// callback gets pressBtn as it stands, with id -1 if nothing has set it, and the box is not closed
// here.
std::optional<bool> MessageBox::onCloseBtnClick() {
    if (ended_ || (isSwallowAllTouch && !isTopModal())) return false;
    ended_ = true;
    customSize.reset();
    btnHeight = btnWidth = 0;
    if (!notifyOnce()) return std::nullopt;
    pressBtn.text.clear();
    pressBtn.id = -1;
    return std::nullopt;
}

// The callback gets copies: it may replace the notify record or close and free the box.
bool MessageBox::notifyOnce() {
    auto func = notify.func;
    Value arg = notify.arg;
    std::string t = pressBtn.text;
    int id = pressBtn.id;
    return callOut([&] {
        if (func) func(arg, t, id);
    });
}

void MessageBox::close() {
    ended_ = true;
    // Without a manager the root is simply taken off its parent.
    if (UIManager::Instance)
        UIManager::Instance->hideDialog(rootNode);
    else if (rootNode->getParent())
        rootNode->removeFromParentAndCleanup(true);
    LoginBaseUI::releaseKeptByRoot(rootNode.get());  // may destroy this box: nothing after it
}

// The arrow is added to the button's parent at z 100, above buttons and faces, 50 to the right of
// the first button. It does not follow a later layout, so call this after the buttons are placed.
void MessageBox::showArrow() {
    if (btns.empty() || !btns[0].obj) return;
    hideArrow();
    auto a = createSpriteWithFrameName("directtips.png");
    if (!a) return;
    a->setRotation(90);
    Node* b = btns[0].obj.get();
    b->getParent()->addChild(a, 100);
    a->setPosition(b->getPositionX() + 50, b->getPositionY());
    arrow = a;
}

void MessageBox::hideArrow() {
    if (arrow && arrow->getParent()) arrow->removeFromParentAndCleanup(true);
    arrow = nullptr;
}

// The box is tied to its root before it is shown, so the caller may drop the returned pointer;
// close() releases that hold. With no type given, ID_OK (2) leads to the single sure button with
// id 2.
MessageBox::Ptr MessageBox::open(const std::string& msg, std::optional<int> btnType) {
    auto box = MessageBox::create();
    box->setSwallowAllTouch(true);
    box->setMsg(msg);
    box->setBtnTpye(btnType.value_or(E_MSG_BT_ID::ID_OK));
    box->layout();
    LoginBaseUI::keepAliveByRoot(box);
    if (UIManager::Instance) UIManager::Instance->showDialog(box->getRootNode(), 1);
    return box;
}
