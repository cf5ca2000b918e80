// The list of a page and the area strip of the full server list.
#include <algorithm>
#include <cmath>

#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"
#include "src/config/LoginWords.h"
#include "src/object/manager/ServerMgr.h"
#include "src/ui/UIFactory.h"
#include "src/ui/login/SelectServer/AllServerView.h"

using namespace yr;

namespace {
// A row is one unit taller than its content, which leaves a thin gap between rows.
const Size kList{585, 430}, kRow{585, 86}, kRowContent{585, 85}, kTab{206, 68};
constexpr int kStripTabs = 4;
}  // namespace

// --- the list ---------------------------------------------------------------------------------

void AllServerView::createServerDetail() {
    std::weak_ptr<bool> alive = aliveToken();
    serverDetailTable = createTableView(
        [this, alive](int event, YRTableView* table, int index, YRTableData* data) {
            // Once the view is gone, data is left untouched and no member is read.
            if (alive.expired()) return 1;
            switch (event) {
                case kTableCellSizeForIndex:
                case kCellSizeForTable:
                    data->setSize(VisibleRect::getScaleSize(kRow));
                    break;
                case kTableCellAtIndex: {
                    // A recycled cell still holds its old row. It must be emptied, or onListTap
                    // could find that row by CELL_TAG and work with the wrong entries.
                    auto cell = table->dequeueCell(index);
                    if (cell)
                        cell->removeAllChildren();
                    else
                        cell = YRTableViewCell::create();
                    cell->setContentSize(VisibleRect::getScaleSize(kRow));
                    // Cells are numbered from 1 while the table's index starts at 0; onListTap
                    // subtracts the 1 again.
                    cell->setIndex(index + 1);
                    cell->addChild(createDetailCellItem(index));
                    data->setCell(cell);
                    break;
                }
                case kNumberOfCellsInTableView:
                    data->setIndex(calculateItemCnt());
                    break;
                default:
                    break;
            }
            return 1;
        },
        VisibleRect::getScaleSize(kList));
    serverDetailTable->setName("serverList");
    serverDetailTable->setDirection(kYRScrollViewDirectionVertical);
    serverDetailTable->setClippingToBounds(true);
    serverDetailTable->setTableViewHandler(
        [this, alive](YRTableView*, YRTableViewCell* cell, float x, float y) {
            if (!alive.expired()) onListTap(cell, x, y);
        });
    rootNode->addChild(serverDetailTable, 3);
    VisibleRect::relativePosition(serverDetailTable.get(), rightNodeBg.get(), LAYOUT_CENTER);
    serverDetailTable->reloadData();
    serverDetailTable->scroll2Cell(0, false);
}

// The table holds no servers itself: reloading makes it ask again for the row count and the rows,
// which are worked out from the current curPage.
void AllServerView::updateServerList() {
    if (serverDetailTable) serverDetailTable->reloadData();
}

// The recommended server at a place of page 1 (from 1), found again through its show order.
AllServerView::ServerPtr AllServerView::recommendAt(int place) const {
    if (!serverMgr) return nullptr;
    const auto& rec = serverMgr->getRecommendServerList();
    if (place < 1 || place > int(rec.size())) return nullptr;
    // The result can be null even for a valid place, when the lookup by show order finds nothing;
    // createDetailCellItem handles that case.
    return serverMgr->getServerByShowOrder(rec[size_t(place - 1)]->getShowOrders());
}

// The server at a place of the current page (from 1): page 1 lists the recommended servers in
// order, an area page its servers from the highest show order down.
AllServerView::ServerPtr AllServerView::serverOfPage(int place) const {
    if (curPage == 1) return recommendAt(place);
    int area = curPage - 1, n = areaServerCount(area);
    if (!serverMgr || place < 1 || place > n) return nullptr;
    // This relies on show orders running from 1 to the server count. With 23 servers, area 3 has n
    // = 3, so place 1 gives 20 + 3 - 1 + 1 = 23 and place 3 gives 21.
    return serverMgr->getServerByShowOrder(Value((area - 1) * serverPerArea + n - place + 1));
}

// Two servers share a row, so an odd count rounds up: 5 servers need 3 rows. An empty page still
// reports one row, which createDetailCellItem leaves without entries.
int AllServerView::calculateItemCnt() const {
    if (curPage == 1) {
        int r = serverMgr ? int(serverMgr->getRecommendServerList().size()) : 0;
        return (r - 1) / 2 + 1;
    }
    return std::max(1, (areaServerCount(curPage - 1) + 1) / 2);
}

Node::Ptr AllServerView::createDetailCellItem(int index) const {
    auto row = Node::create();
    row->setContentSize(VisibleRect::getScaleSize(kRowContent));
    row->setName("serverRow" + std::to_string(index + 1));
    const int pageCount = curPage == 1
                              ? (serverMgr ? int(serverMgr->getRecommendServerList().size()) : 0)
                              : areaServerCount(curPage - 1);
    // Distinguishes a page that simply ends, as in the half-filled last row of an odd count, from
    // a server that should be there but cannot be found.
    bool complete = true;
    for (int tag = 1; tag <= 2; ++tag) {
        int place = index * 2 + tag;
        if (place > pageCount) break;
        ServerPtr server = serverOfPage(place);
        if (!server) {
            complete = false;
            break;
        }
        ServerItemNode item(ServerItemType::ServerList, true);
        item.setServerInfo(server);
        auto node = item.getRootNode();
        node->setName("serverItem_" + std::to_string(index + 1) + "_" + std::to_string(tag));
        row->addChild(node, 0, tag);
        VisibleRect::relativePosition(
            node.get(), row.get(),
            (tag == 1 ? LAYOUT_LEFT_INSIDE : LAYOUT_RIGHT_INSIDE) | LAYOUT_TOP_INSIDE);
    }
    // The tag is what makes a row respond to taps, since onListTap looks for it. An empty row, or
    // one with a server that was not found, stays untagged and ignores them.
    if (complete && row->getChildrenCount() > 0) row->setTag(CELL_TAG);
    return row;
}

void AllServerView::onListTap(YRTableViewCell* cell, float x, float y) {
    if (!cell || !serverMgr) return;
    auto row = cell->getChildByTag(CELL_TAG);
    if (!row) return;
    // The tap arrives in the cell's coordinates, while the entries' boxes are in those of the row,
    // so the point goes through world space.
    Vec2 p = row->convertToNodeSpace(cell->convertToWorldSpace(Vec2(x, y)));
    for (int tag = 1; tag <= 2; ++tag) {
        auto entry = row->getChildByTag(tag);
        if (!entry || !entry->getBoundingBox().containsPoint(p)) continue;
        // Reverses the numbering of createDetailCellItem: the right entry of the third row is (3 -
        // 1) * 2 + 2 = place 6. The server is looked up at the time of the tap through curPage.
        serverMgr->handleServerLogin(serverOfPage((cell->getIndex() - 1) * 2 + tag));
        return;
    }
}

// --- the area strip ---------------------------------------------------------------------------

void AllServerView::createServerArea() {
    tabSize_ = VisibleRect::getScaleSize(kTab);
    Size view(tabSize_.width * kStripTabs, tabSize_.height);
    serverAreaScrollView = createScrollViewWithSize(view);
    serverAreaScrollView->setName("areaStrip");
    serverAreaScrollView->setDirection(kYRScrollViewDirectionHorizontal);
    serverAreaScrollView->setPageEnable(false);
    containerNode = Node::create();
    containerNode->setContentSize(view);
    serverAreaScrollView->setContainer(containerNode);
    rootNode->addChild(serverAreaScrollView, 3);
    VisibleRect::relativePosition(serverAreaScrollView.get(), rootNode.get(), LAYOUT_CENTER_X);
    VisibleRect::relativePosition(serverAreaScrollView.get(), rightNodeBg.get(),
                                  LAYOUT_BOTTOM_OUTSIDE, {0, -20});
    auto arrow = [&](bool left) {
        auto a = createSpriteWithFrameName(RES(Value("login_knight_arrow.png")));
        if (!a) return a;
        a->setName(left ? "leftArrow" : "rightArrow");
        if (left) a->setRotation(180);
        a->setVisible(!left);
        rootNode->addChild(a, 3);
        VisibleRect::relativePosition(
            a.get(), serverAreaScrollView.get(),
            (left ? LAYOUT_LEFT_OUTSIDE : LAYOUT_RIGHT_OUTSIDE) | LAYOUT_CENTER_Y);
        return a;
    };
    leftArrow = arrow(true);
    rightArrow = arrow(false);
    std::weak_ptr<bool> alive = aliveToken();
    serverAreaScrollView->setHandler([this, alive](YRScrollView*, int event, float x, float y) {
        if (!alive.expired()) onStripEvent(event, Vec2(x, y));
        return 1;
    });
}

void AllServerView::updateContentSize(int areaCount) {
    // The content is never narrower than the visible strip: 2 areas still get the width of 4 tabs,
    // 12 areas get 12.
    float width = tabSize_.width * float(std::max(kStripTabs, areaCount));
    serverAreaScrollView->setContentSize(Size(width, tabSize_.height));
    serverAreaScrollView->updateInset();
}

// The tabs are rebuilt only when the number of servers changed (their captions and places follow
// it); they are made lazily, as they scroll into view, so a list of thousands of areas costs a
// few tabs per entry.
void AllServerView::updateBigArea(int areaCount) {
    const int servers = getServerCount();
    if (servers != tabsForServers_) {
        // The frame is taken off its tab before the tabs go, without cleanup, so that it can be
        // used again; on the recommended button it may stay. onEnter puts it back through
        // placeSelectFrame.
        if (selectFrame && selectFrame->getParent() &&
            selectFrame->getParent() != recommendBtn.get())
            selectFrame->removeFromParentAndCleanup(false);
        for (auto& tab : tabs_)
            if (tab) tab->removeFromParent();
        tabs_.assign(size_t(areaCount) + 1, nullptr);
        // The initial -1 matches no count, so the first call sets up the tabs even for an empty
        // list.
        tabsForServers_ = servers;
        updateContentSize(areaCount);
    }
    buildVisibleTabs();
}

// Creates the tabs in view plus one spare on each side. Slots count from the left and areas from
// the right: with 12 areas, 206 wide, and the container at -412, the view spans 412 to 1236, so
// slots 1 to 7 are made, which are areas 11 down to 5.
void AllServerView::buildVisibleTabs() {
    const int areas = int(tabs_.size()) - 1;
    if (areas < 1) return;
    float from = -containerNode->getPositionX(),
          to = from + serverAreaScrollView->getViewSize().width;
    int first = std::max(0, int(std::floor(from / tabSize_.width)) - 1);
    int last = std::min(areas - 1, int(std::floor(to / tabSize_.width)) + 1);
    for (int i = first; i <= last; ++i) tabFor(areas - i);
}

// Returns the tab of an area, creating it on first use, and null for an area outside the range or
// before the first updateBigArea. A tab stays until the server count changes, so scrolling back
// costs nothing.
Node::Ptr AllServerView::tabFor(int area) {
    if (area < 1 || area >= int(tabs_.size())) return nullptr;
    if (!tabs_[size_t(area)]) {
        tabs_[size_t(area)] = createCellItem(area);
        containerNode->addChild(tabs_[size_t(area)], 0, area);
    }
    return tabs_[size_t(area)];
}

Node::Ptr AllServerView::createCellItem(int area) {
    const int areas = getAreaCount();
    auto tab = Node::create();
    tab->setContentSize(tabSize_);
    tab->setName("areaTab" + std::to_string(area));
    if (auto bg = createScale9SpriteWithFrameNameAndSize(RES(Value("ui_serverlist_btn_select.png")),
                                                         tabSize_)) {
        tab->addChild(bg, -1);
        VisibleRect::relativePosition(bg.get(), tab.get(), LAYOUT_CENTER);
    }
    // With 23 servers area 2 reads 11-20, and area 3 is cut off at 21-23.
    int first = (area - 1) * serverPerArea + 1,
        last = std::min(area * serverPerArea, getServerCount());
    auto caption = createLabelWithStringFontSizeColorAndDimension(
        std::to_string(first) + "-" + std::to_string(last) + std::string(Config::LoginWords[8500]),
        "Arial", float(FSIZE("Size5")), FCOLOR("ColorWhite1"));
    caption->setName("areaCaption");
    tab->addChild(caption);
    VisibleRect::relativePosition(caption.get(), tab.get(), LAYOUT_CENTER);
    // The highest area comes first: of 3 areas, area 3 lies at x = 0 and area 1 two tab widths
    // further right.
    tab->setPosition(float(areas - area) * tabSize_.width,
                     (containerNode->getContentSize().height - tabSize_.height) / 2);
    return tab;
}

// Works from the same position formula as createCellItem, so the two must change together. It
// needs no built tab, and the range check rejects the blank space of a strip with fewer than four
// areas.
bool AllServerView::isTouchInBigArea(int area, float x, float y) const {
    const int areas = int(tabs_.size()) - 1;
    if (area < 1 || area > areas) return false;
    Rect box(float(areas - area) * tabSize_.width,
             (containerNode->getContentSize().height - tabSize_.height) / 2, tabSize_.width,
             tabSize_.height);
    return box.containsPoint(Vec2(x, y));
}

// A touch that ends within kTapSlop of where it began picks the tab under it; a drag only
// scrolls the strip.
void AllServerView::onStripEvent(int event, Vec2 viewPoint) {
    auto far = [&](Vec2 p) {
        return std::hypot(p.x - stripTouchStart_.x, p.y - stripTouchStart_.y) > kTapSlop;
    };
    switch (event) {
        case kYRScrollEventTouchBegan:
            stripTouchStart_ = viewPoint;
            stripTouchMoved_ = false;
            break;
        case kYRScrollEventTouchMoved:
            // Once set, this stays set until the next touch begins, so a finger that wanders off
            // and returns to its start still counts as a drag.
            stripTouchMoved_ = stripTouchMoved_ || far(viewPoint);
            break;
        case kYRScrollEventDidScroll:
        case kYRScrollEventScrollStopped:
            buildVisibleTabs();
            break;
        case kYRScrollEventTouchEnded: {
            // The distance is checked again because the end point may lie further away than the
            // last reported move.
            if (stripTouchMoved_ || far(viewPoint)) break;
            // The container shifts as the strip scrolls, so the view point is converted into its
            // coordinates before the slot is worked out.
            Vec2 p = containerNode->convertToNodeSpace(
                serverAreaScrollView->convertToWorldSpace(viewPoint));
            const int areas = int(tabs_.size()) - 1;
            // With 2 areas a tap on the third slot gives 2 - 2 = 0, which isTouchInBigArea
            // rejects. floor also sends a point left of the strip to slot -1, where a plain cast
            // would give 0 and pick the first tab.
            int area = areas - int(std::floor(p.x / tabSize_.width));
            if (!isTouchInBigArea(area, p.x, p.y) || curPage == area + 1) break;
            selectPage(area + 1);
            break;
        }
        default:
            break;
    }
}
