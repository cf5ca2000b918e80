/*
 * Shows a long list with cells for the visible rows only. reloadData asks the data handler for the
 * count and sizes and builds rowStart_, rowSize_ and total_; layoutVisible then turns the offset
 * into a row range, recycles cells outside it and asks for the missing ones. Scrolling comes back
 * here through onOffsetChanged. Cells move between used_ and free_, and laying_ keeps the two
 * layout steps from being entered again by a handler.
 */
#include "platform/native/YRTableView.h"

#include <algorithm>

namespace yr {
namespace {
constexpr int kMaxCells = 1 << 20;  // a count beyond this is a caller's fault: capped
}

YRTableView::Ptr YRTableView::create(std::nullptr_t, Size viewSize) {
    auto t = std::make_shared<YRTableView>(viewSize);
    t->setDirection(kYRScrollViewDirectionVertical);
    return t;
}

YRTableView::YRTableView(Size viewSize) : YRScrollView(viewSize) {}

float YRTableView::rowOffset(int row) const {
    return row >= 0 && row < numberOfCells() ? rowStart_[size_t(row)] : 0;
}

Vec2 YRTableView::cellPosition(int row) const {
    float start = rowStart_[size_t(row)];
    // Rows are measured from the top but y grows upward: total 100, start 30 and height 20 put the
    // cell at y = 50.
    if (vertical()) return {0, total_ - start - rowSize_[size_t(row)].height};
    return {start, 0};
}

int YRTableView::rowAt(float along) const {
    // Finds the first start beyond the point and steps back one: with starts 0, 30, 60, the point
    // 29 is in row 0 and 30 in row 1. An empty table gives 0.
    auto it = std::upper_bound(rowStart_.begin(), rowStart_.end(), along);
    int r = int(it - rowStart_.begin()) - 1;
    return std::clamp(r, 0, std::max(0, numberOfCells() - 1));
}

YRTableViewCell::Ptr YRTableView::cellAtIndex(int row) const {
    for (auto& c : used_)
        if (c->row_ == row) return c;
    return nullptr;
}

// row_ is left as it was, so that dequeueCell can find the cell that last showed a given row.
void YRTableView::recycle(const YRTableViewCell::Ptr& c) {
    getContainer()->removeChild(c.get(), false);
    free_.push_back(c);
}

YRTableViewCell::Ptr YRTableView::dequeueCell(int index) {
    if (free_.empty()) return nullptr;
    auto it = std::find_if(free_.begin(), free_.end(), [&](auto& c) { return c->row_ == index; });
    // With no cell from that row, the most recently freed one is taken.
    if (it == free_.end()) it = free_.end() - 1;
    auto c = *it;
    free_.erase(it);
    return c;
}

void YRTableView::reloadData() {
    if (laying_) return;
    laying_ = true;
    auto keep = ptr();
    const Vec2 oldOffset = getContentOffset(), oldMin = minContainerOffset();
    int count = 0;
    Size uniform;
    bool hasUniform = false;
    if (data_) {
        YRTableData d;
        data_(kNumberOfCellsInTableView, this, 0, &d);
        // A handler that sets no count leaves 0, which gives an empty table.
        count = std::clamp(d.getIndex(), 0, kMaxCells);
        YRTableData u;
        data_(kCellSizeForTable, this, 0, &u);
        uniform = u.getSize(), hasUniform = u.hasSize();
    }
    rowStart_.assign(size_t(count), 0);
    rowSize_.assign(size_t(count), uniform);
    total_ = 0;
    float cross = vertical() ? getViewSize().width : getViewSize().height;
    for (int i = 0; i < count; ++i) {
        YRTableData d;
        data_(kTableCellSizeForIndex, this, i, &d);
        // A row's own size wins over the common one; with neither the row has size zero.
        Size s = d.hasSize() ? d.getSize() : hasUniform ? uniform : Size();
        s.width = std::max(0.f, s.width), s.height = std::max(0.f, s.height);
        rowStart_[size_t(i)] = total_;
        rowSize_[size_t(i)] = s;
        total_ += vertical() ? s.height : s.width;
        cross = std::max(cross, vertical() ? s.width : s.height);
    }
    for (auto& c : used_) recycle(c);
    used_.clear();
    YRScrollView::setContentSize(vertical() ? Size(cross, total_) : Size(total_, cross));
    // Keep the distance scrolled from the top (left); the first load shows the top.
    Vec2 o;
    if (vertical()) {
        // Example: view 300, content growing from 1000 to 1200, offset -600. The old minimum is
        // -700, so 100 was scrolled; the new minimum -900 gives offset -800.
        float scrolled = loaded_ ? oldOffset.y - oldMin.y : 0;
        o = {0, minContainerOffset().y + scrolled};
    } else {
        o = {loaded_ ? oldOffset.x : 0, 0};
    }
    loaded_ = true;
    // Cleared before the offset is set, because layoutVisible, reached through onOffsetChanged,
    // returns at once while it is set.
    laying_ = false;
    setContentOffset(clampOffset(o), false);
    layoutVisible();
}

void YRTableView::scroll2Cell(int index, bool animated) {
    if (index < 0 || index >= numberOfCells()) return;
    float start = rowStart_[size_t(index)];
    Vec2 o = vertical() ? Vec2(0, minContainerOffset().y + start) : Vec2(-start, 0);
    setContentOffset(clampOffset(o), animated);
}

void YRTableView::onOffsetChanged() {
    layoutVisible();
}

void YRTableView::layoutVisible() {
    if (!loaded_ || laying_ || !data_) return;
    laying_ = true;
    auto keep = ptr();
    Vec2 o = getContentOffset();
    Size v = getViewSize();
    float lo, hi;  // visible range along the axis, from the top / left
    if (vertical()) {
        // With total 1000, view 300 and offset -700 the range is 0 to 300, the top of the list.
        lo = total_ + o.y - v.height;
        hi = total_ + o.y;
    } else {
        lo = -o.x;
        hi = -o.x + v.width;
    }
    // This empty range makes the first loop below recycle every used cell and the second one do
    // nothing.
    int first = -1, last = -2;
    if (numberOfCells() > 0 && hi > 0 && lo < total_) {
        first = rowAt(std::max(0.f, lo));
        // The small step back leaves out a row that starts exactly at the far edge: with rows of
        // 100 and hi 300, row 2 is the last, not row 3.
        last = rowAt(std::min(total_, hi) - 0.001f);
    }
    // Leaving rows are recycled before new ones are requested, so the handler can dequeue their
    // cells in the same pass.
    for (size_t k = 0; k < used_.size();) {
        auto& c = used_[k];
        if (c->row_ < first || c->row_ > last) {
            recycle(c);
            used_.erase(used_.begin() + long(k));
        } else {
            ++k;
        }
    }
    for (int r = first; r <= last && r >= 0; ++r) {
        if (cellAtIndex(r)) continue;
        YRTableData d;
        data_(kTableCellAtIndex, this, r, &d);
        auto cell = d.getCell();
        // The row stays blank, and the handler is asked again at the next layout while the row is
        // in view.
        if (!cell) continue;
        // A cell handed out twice moves to its new row.
        used_.erase(std::remove(used_.begin(), used_.end(), cell), used_.end());
        free_.erase(std::remove(free_.begin(), free_.end(), cell), free_.end());
        cell->row_ = r;
        cell->setAnchorPoint({0, 0});
        cell->setPosition(cellPosition(r));
        if (cell->getParent() != getContainer().get()) {
            cell->removeFromParentAndCleanup(false);
            getContainer()->addChild(cell);
        }
        used_.push_back(cell);
    }
    laying_ = false;
}

void YRTableView::onTap(Vec2 viewPoint) {
    if (!tap_) return;
    Vec2 world = convertToWorldSpace(viewPoint);
    for (auto& c : used_) {
        Vec2 local = c->convertToNodeSpace(world);
        Size s = rowSize_[size_t(c->row_)];
        if (local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height) {
            // c refers into used_, which the tap handler may change by reloading or scrolling; the
            // copy keeps the cell alive, and the loop ends right after the call.
            auto keepCell = c;
            auto keep = ptr();
            tap_(this, keepCell.get(), local.x, local.y);
            return;
        }
    }
}

}  // namespace yr
