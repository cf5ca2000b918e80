/*
 * Keeps a list of slot nodes and arranges them as a grid. The setters store their value and run
 * layout() at once, so they can be called in any order and the box size always follows. Slot nodes
 * survive each layout together with whatever was put in them, while the lock pictures are thrown
 * away and made anew.
 */
#include "platform/native/YRBagGridBox.h"

#include <algorithm>

#include "platform/native/YRCheckBox.h"

namespace yr {
namespace {
constexpr int kMaxSlots = 10000;
}

void YRBagGridBox::setColumns(int n) {
    // At least 1, because the row and column arithmetic divides by it.
    columns_ = std::max(1, n);
    layout();
}
void YRBagGridBox::setSlotSize(Size s) {
    slot_ = {std::max(0.f, s.width), std::max(0.f, s.height)};
    layout();
}
void YRBagGridBox::setMargin(float m) {
    left_ = right_ = top_ = bottom_ = gapX_ = gapY_ = m;
    layout();
}
void YRBagGridBox::setMargins(float left, float right, float top, float bottom) {
    left_ = left, right_ = right, top_ = top, bottom_ = bottom;
    layout();
}
void YRBagGridBox::setGaps(float horizontal, float vertical) {
    gapX_ = horizontal, gapY_ = vertical;
    layout();
}
void YRBagGridBox::setLockImage(const std::string& frame) {
    lockImage_ = frame;
    layout();
}

void YRBagGridBox::addSlots(int count) {
    // Clamped to the room left: with 9990 slots, asking for 50 adds 10, and a negative count adds
    // none.
    count = std::clamp(count, 0, kMaxSlots - int(slots_.size()));
    for (int i = 0; i < count; ++i) {
        auto s = Node::create();
        slots_.push_back(s);
        addChild(s);
    }
    layout();
}

Node::Ptr YRBagGridBox::getSlot(int index) const {
    return index >= 0 && index < getSlotCount() ? slots_[size_t(index)] : nullptr;
}

void YRBagGridBox::setUnlockedCount(int n) {
    // May exceed the number of slots; slots added later are then unlocked up to this count.
    unlocked_ = std::max(0, n);
    layout();
}

Size YRBagGridBox::getGridSize() const {
    int n = getSlotCount();
    // Fewer slots than columns narrow the grid, and an empty grid keeps one column's width but no
    // row.
    int cols = std::min(columns_, std::max(1, n));
    // Rounds up: 7 slots in 3 columns take (7 + 2) / 3 = 3 rows.
    int rows = n > 0 ? (n + columns_ - 1) / columns_ : 0;
    float w = left_ + right_ + float(cols) * slot_.width + float(std::max(0, cols - 1)) * gapX_;
    float h = top_ + bottom_ + float(rows) * slot_.height + float(std::max(0, rows - 1)) * gapY_;
    return {w, h};
}

void YRBagGridBox::layout() {
    Size g = getGridSize();
    setContentSize(g);
    for (auto& l : locks_) removeChild(l.get(), true);
    locks_.clear();
    for (int i = 0; i < getSlotCount(); ++i) {
        auto& s = slots_[size_t(i)];
        int r = i / columns_, c = i % columns_;
        s->setContentSize(slot_);
        s->setAnchorPoint({0, 0});
        // The position is the slot's lower left corner, with rows counted down from the top. With
        // 3 rows of 64, gaps of 4 and margins of 10 the height is 220, so row 0 sits at y 146 and
        // row 2 at 10.
        s->setPosition(left_ + float(c) * (slot_.width + gapX_),
                       g.height - top_ - float(r + 1) * slot_.height - float(r) * gapY_);
        if (isLocked(i) && !lockImage_.empty())
            if (auto lock = spriteOfFrameOrFile(lockImage_)) {
                lock->setAnchorPoint({0.5f, 0.5f});
                lock->setPosition(s->getPosition() + Vec2(slot_.width / 2, slot_.height / 2));
                locks_.push_back(lock);
                // The lock is a child of the box, not of the slot, so it never mixes with the
                // items in the slot.
                addChild(lock, 10);
            }
    }
}

int YRBagGridBox::slotAt(Vec2 local) const {
    // Locked slots are found as well; a point in a margin or gap gives -1.
    for (int i = 0; i < getSlotCount(); ++i)
        if (slots_[size_t(i)]->getBoundingBox().containsPoint(local)) return i;
    return -1;
}

}  // namespace yr
