#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/native/YRScrollView.h"

namespace yr {

class YRTableView;

// Events of the table's data handler, called as (event, table, index, data); it answers through
// the data object and returns 1.
enum YRTableEvent : int {
    kTableCellSizeForIndex = 0,     // data.setSize(size of the cell at index)
    kCellSizeForTable = 1,          // data.setSize(size of every cell)
    kTableCellAtIndex = 2,          // data.setCell(cell for index), reused by dequeueCell
    kNumberOfCellsInTableView = 3,  // data.setIndex(number of cells)
};

// A row of the table: a plain node with a number the caller stores and reads back.
class YRTableViewCell : public Node {
  public:
    using Ptr = std::shared_ptr<YRTableViewCell>;
    static Ptr create() { return std::make_shared<YRTableViewCell>(); }
    void setIndex(int i) { index_ = i; }
    int getIndex() const { return index_; }

  private:
    friend class YRTableView;
    int index_ = -1;
    int row_ = -1;  // the table's own row number of the cell while it is in use
};

// The out-object of a data-handler call.
class YRTableData {
  public:
    void setSize(Size s) { size_ = s, hasSize_ = true; }
    void setIndex(int n) { index_ = n, hasIndex_ = true; }
    void setCell(const YRTableViewCell::Ptr& c) { cell_ = c; }
    Size getSize() const { return size_; }
    int getIndex() const { return index_; }
    YRTableViewCell::Ptr getCell() const { return cell_; }
    bool hasSize() const { return hasSize_; }
    bool hasIndex() const { return hasIndex_; }

  private:
    Size size_;
    int index_ = 0;
    bool hasSize_ = false, hasIndex_ = false;
    YRTableViewCell::Ptr cell_;
};

// A scroll view of rows from a data handler: only the rows in view exist as cells; a row that
// leaves the view goes to a free list, from which dequeueCell hands it out again. Vertical
// tables fill from the top (row 0 at the top); horizontal ones from the left.
class YRTableView : public YRScrollView {
  public:
    using Ptr = std::shared_ptr<YRTableView>;
    using DataHandler =
        std::function<int(int event, YRTableView* table, int index, YRTableData* data)>;
    using TapHandler =
        std::function<void(YRTableView* table, YRTableViewCell* cell, float x, float y)>;

    // The first argument is not used (kept for the callers' form).
    static Ptr create(std::nullptr_t, Size viewSize);
    static Ptr create(Size viewSize) { return create(nullptr, viewSize); }
    explicit YRTableView(Size viewSize);

    void setDataHandler(DataHandler h) { data_ = std::move(h); }
    // Called when a cell is tapped, with the point in the cell's coordinates.
    void setTableViewHandler(TapHandler h) { tap_ = std::move(h); }

    // Asks the handler for the count, sizes and visible cells again. The scroll position from
    // the top (left) is kept as far as the new content allows; the first load shows the top.
    void reloadData();
    // A free cell to fill again (as it was left: the caller clears or refills it), or nothing.
    YRTableViewCell::Ptr dequeueCell(int index = -1);
    // Scrolls so that the cell stands at the top (left) of the view, as far as the content allows.
    void scroll2Cell(int index, bool animated);

    int numberOfCells() const { return int(rowStart_.size()); }
    // The cell of a row while it is in view, else nothing.
    YRTableViewCell::Ptr cellAtIndex(int row) const;
    // Row offset inside the container from its start (top for vertical tables).
    float rowOffset(int row) const;

  protected:
    void onOffsetChanged() override;
    void onTap(Vec2 viewPoint) override;

  private:
    bool vertical() const { return getDirection() != kYRScrollViewDirectionHorizontal; }
    void layoutVisible();
    void recycle(const YRTableViewCell::Ptr& c);
    Vec2 cellPosition(int row) const;
    int rowAt(float along) const;

    DataHandler data_;
    TapHandler tap_;
    std::vector<float> rowStart_;  // start of each row along the axis, from the top / left
    std::vector<Size> rowSize_;
    float total_ = 0;
    std::vector<YRTableViewCell::Ptr> used_, free_;
    bool loaded_ = false;
    bool laying_ = false;
};

}  // namespace yr
