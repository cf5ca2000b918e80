/*
 * Places the given buttons along one axis and keeps at most one of them selected. The constructor
 * adopts the buttons, lays them out once and selects the first; create then attaches the
 * observers, so a tab view built by the constructor alone does not react to releases. A release
 * reaches setSelControl, which finds the button's index and hands it to setSelIndex.
 */
#include "platform/native/YRTabView.h"

#include <algorithm>

namespace yr {

YRTabView::Ptr YRTabView::create(const std::vector<ControlButton::Ptr>& buttons, float margin,
                                 int direction) {
    auto tab = std::make_shared<YRTabView>(buttons, margin, direction);
    // The observers hold weak pointers: the tab view owns the buttons, so a strong pointer back
    // from a button would keep both alive for good.
    std::weak_ptr<YRTabView> weakTab = tab;
    for (auto& b : tab->buttons_) {
        std::weak_ptr<ControlButton> weak = b;
        b->addControlObserver(
            [weakTab, weak](ControlButton*, int) {
                auto t = weakTab.lock();
                auto btn = weak.lock();
                if (t && btn) t->setSelControl(btn);
            },
            kControlEventTouchUpInside);
    }
    return tab;
}

YRTabView::YRTabView(const std::vector<ControlButton::Ptr>& buttons, float margin, int direction)
    : margin_(margin), direction_(direction == tab_vertical ? tab_vertical : tab_horizontal) {
    Node::setAnchorPoint({0.5f, 0.5f});
    for (auto& b : buttons) {
        // Null entries are skipped, so indices count the kept buttons only: in {a, null, b}, b has
        // index 1.
        if (!b) continue;
        buttons_.push_back(b);
        b->removeFromParentAndCleanup(false);
        addChild(b);
    }
    layout();
    setSelIndex(0);
}

void YRTabView::layout() {
    // The buttons' boxes one after another; the cross axis centred.
    float along = 0, cross = 0;
    for (auto& b : buttons_) {
        Rect box = b->getBoundingBox();
        along += direction_ == tab_vertical ? box.size.height : box.size.width;
        cross = std::max(cross, direction_ == tab_vertical ? box.size.width : box.size.height);
    }
    if (buttons_.size() > 1) along += margin_ * float(buttons_.size() - 1);
    Size total = direction_ == tab_vertical ? Size(cross, along) : Size(along, cross);
    setContentSize(total);
    float cursor = 0;
    for (auto& b : buttons_) {
        Rect box = b->getBoundingBox();
        // Placing works on box corners, and shift turns a corner back into an anchor position. In
        // a column with heights 40 and 60 and margin 10 the total is 110, so the boxes start at y
        // = 70 and y = 0.
        Vec2 shift = b->getPosition() - box.origin;  // anchor offset inside the box
        if (direction_ == tab_vertical) {
            b->setPosition(
                Vec2((cross - box.size.width) / 2, total.height - cursor - box.size.height) +
                shift);
            cursor += box.size.height + margin_;
        } else {
            b->setPosition(Vec2(cursor, (cross - box.size.height) / 2) + shift);
            cursor += box.size.width + margin_;
        }
    }
}

void YRTabView::setSelIndex(int index) {
    // A bad index keeps the current selection. With no buttons selected_ stays -1, and
    // getSelControl returns null.
    if (index < 0 || index >= int(buttons_.size())) return;
    selected_ = index;
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setSelected(int(i) == index);
}

void YRTabView::setSelControl(const ControlButton::Ptr& button) {
    auto it = std::find(buttons_.begin(), buttons_.end(), button);
    if (it != buttons_.end()) setSelIndex(int(it - buttons_.begin()));
}

ControlButton::Ptr YRTabView::getSelControl() const {
    return selected_ >= 0 ? buttons_[size_t(selected_)] : nullptr;
}

}  // namespace yr
