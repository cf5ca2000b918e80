#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Node.h"

namespace yr {

// A grid of equal slots, filled row by row from the top left, with margins around and gaps
// between. Slots from the unlocked count on show the lock picture.
class YRBagGridBox : public Node {
  public:
    using Ptr = std::shared_ptr<YRBagGridBox>;
    static Ptr create() { return std::make_shared<YRBagGridBox>(); }
    YRBagGridBox() { Node::setAnchorPoint({0.5f, 0.5f}); }

    void setColumns(int n);
    int getColumns() const { return columns_; }
    void setSlotSize(Size s);
    Size getSlotSize() const { return slot_; }
    // Sets the four outer margins and both gaps.
    void setMargin(float m);
    void setMargins(float left, float right, float top, float bottom);
    void setGaps(float horizontal, float vertical);
    // Frame name (or file) of the lock picture.
    void setLockImage(const std::string& frame);
    void addSlots(int count);
    int getSlotCount() const { return int(slots_.size()); }
    // The slot node of an index (items go in as its children), or nothing.
    Node::Ptr getSlot(int index) const;
    void setUnlockedCount(int n);
    int getUnlockedCount() const { return unlocked_; }
    bool isLocked(int index) const { return index >= unlocked_; }
    // The size the slots need, margins included.
    Size getGridSize() const;
    // The slot under a point of the box's space, or -1.
    int slotAt(Vec2 local) const;

  private:
    void layout();

    int columns_ = 1;
    Size slot_{64, 64};
    float left_ = 0, right_ = 0, top_ = 0, bottom_ = 0, gapX_ = 0, gapY_ = 0;
    std::string lockImage_;
    std::vector<Node::Ptr> slots_;
    std::vector<Node::Ptr> locks_;
    int unlocked_ = 1 << 30;
};

}  // namespace yr
