#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/ControlTestScene.h"
#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/native/YRTableView.h"

namespace yr {
namespace {

class ScrollFixture : public ControlTestScene {
  protected:
    // A drag in world coordinates, one moved phase per frame.
    void drag(YRScrollView& v, Vec2 from, Vec2 to, int steps) {
        ASSERT_TRUE(v.onTouchBegan(from));
        for (int i = 1; i <= steps; ++i) {
            Director::getInstance().advance(1.0 / 60);
            v.onTouchMoved(from + (to - from) * (float(i) / float(steps)));
        }
        v.onTouchEnded(to);
    }
};

TEST_F(ScrollFixture, MinContainerOffsetAndInsetFollowTheContent) {
    struct Case {
        Size view, content;
        Vec2 min;
    } cases[] = {
        {{100, 100}, {100, 300}, {0, -200}},
        {{100, 100}, {100, 40}, {0, 60}},  // short content is held at the top
        {{200, 50}, {500, 50}, {-300, 0}},
    };
    for (auto& c : cases) {
        auto v = YRScrollView::create(c.view);
        v->setContentSize(c.content);
        EXPECT_EQ(v->minContainerOffset(), c.min);
        EXPECT_EQ(v->getViewSize(), c.view);
        EXPECT_EQ(v->getContainerSize(), c.content);
        EXPECT_EQ(v->getContentSize(), c.content);
        EXPECT_EQ(v->getBoundingBox().size, c.view);
    }
    auto v = YRScrollView::create({100, 100});
    v->setDirection(kYRScrollViewDirectionVertical);
    v->setContentSize({100, 300});
    v->setContentOffset(v->minContainerOffset());
    EXPECT_EQ(v->getContentOffset(), Vec2(0, -200));
    v->setContentSize({100, 40});  // content shrank: offset out of range until updateInset
    v->updateInset();
    EXPECT_EQ(v->getContentOffset(), Vec2(0, 60));
    auto child = Node::create();
    v->addChild(child, 3, 7);
    EXPECT_EQ(child->getParent(), v->getContainer().get());
    EXPECT_EQ(v->getContainer()->getChildByTag(7), child);
}

TEST_F(ScrollFixture, DragMovesAlongItsAxisAndReportsEvents) {
    auto v = YRScrollView::create({100, 100});
    v->setDirection(kYRScrollViewDirectionVertical);
    v->setContentSize({100, 300});
    v->setPosition(200, 100);
    scene->addChild(v);
    v->setContentOffset(v->minContainerOffset());
    std::vector<int> events;
    Vec2 endPoint;
    v->setHandler([&](YRScrollView* view, int ev, float x, float y) {
        EXPECT_EQ(view, v.get());
        events.push_back(ev);
        if (ev == kYRScrollEventTouchEnded) endPoint = {x, y};
        return 1;
    });
    EXPECT_FALSE(v->onTouchBegan({150, 150}));  // outside the view
    // Slow drag up by 60 (sideways motion ignored), then a pause: no fling.
    ASSERT_TRUE(v->onTouchBegan({250, 120}));
    for (int i = 1; i <= 6; ++i) {
        Director::getInstance().advance(0.05);
        v->onTouchMoved({250.f + 5 * i, 120.f + 10 * i});
    }
    Director::getInstance().advance(0.5);
    v->onTouchEnded({280, 180});
    EXPECT_EQ(endPoint, Vec2(80, 80));
    Director::getInstance().advance(1);
    // The content followed the whole vertical motion, none of the sideways one.
    EXPECT_FLOAT_EQ(v->getContentOffset().x, 0);
    EXPECT_FLOAT_EQ(v->getContentOffset().y, -200 + 60);
    EXPECT_NE(std::find(events.begin(), events.end(), kYRScrollEventDidScroll), events.end());
    EXPECT_EQ(events.front(), kYRScrollEventTouchBegan);
    EXPECT_EQ(std::count(events.begin(), events.end(), kYRScrollEventTouchEnded), 1);
    EXPECT_EQ(events.back(), kYRScrollEventScrollStopped);
}

TEST_F(ScrollFixture, DispatcherTouchesReachAVisibleViewOnly) {
    auto t = YRTableView::create(nullptr, {40, 100});
    int taps = 0;
    t->setDataHandler([](int ev, YRTableView*, int, YRTableData* d) {
        if (ev == kNumberOfCellsInTableView) d->setIndex(5);
        if (ev == kCellSizeForTable) d->setSize({40, 30});
        if (ev == kTableCellAtIndex) d->setCell(YRTableViewCell::create());
        return 1;
    });
    t->setTableViewHandler([&](YRTableView*, YRTableViewCell*, float, float) { ++taps; });
    // Under a view's swallowing root layer (-127), as in every screen.
    auto view = Layer::create();
    view->registerScriptTouchHandler([](const std::string&, float, float) { return true; }, false,
                                     -127, true);
    scene->addChild(view);
    view->addChild(t);
    t->reloadData();
    auto& d = Director::getInstance().touchDispatcher();
    d.tap({10, 90});
    EXPECT_EQ(taps, 1);
    t->setVisible(false);
    d.tap({10, 90});
    EXPECT_EQ(taps, 1);
    t->setVisible(true);
    t->setTouchEnabled(false);
    d.tap({10, 90});
    EXPECT_EQ(taps, 1);
    t->setTouchEnabled(true);
    t->removeFromParentAndCleanup(false);
    view->addChild(t);  // attached again: asked again
    d.tap({10, 90});
    EXPECT_EQ(taps, 2);
}

TEST_F(ScrollFixture, PagingSettlesOnWholePages) {
    auto v = YRScrollView::create({100, 50});
    v->setDirection(kYRScrollViewDirectionHorizontal);
    v->setContentSize({400, 50});
    v->setPageEnable(true);
    scene->addChild(v);
    drag(*v, {90, 25}, {30, 25}, 6);  // 60 of 100 to the left: the next page
    Director::getInstance().advance(1);
    EXPECT_FLOAT_EQ(v->getContentOffset().x, -100);
    drag(*v, {90, 25}, {60, 25}, 6);  // 30: back to the same page
    Director::getInstance().advance(1);
    EXPECT_FLOAT_EQ(v->getContentOffset().x, -100);
    v->setPageEnable(false);  // a held drag stays where it was let go
    ASSERT_TRUE(v->onTouchBegan({90, 25}));
    v->onTouchMoved({60, 25});
    Director::getInstance().advance(0.5);
    v->onTouchEnded({60, 25});
    Director::getInstance().advance(1);
    EXPECT_FLOAT_EQ(v->getContentOffset().x, -130);
}

TEST_F(ScrollFixture, OverDragBouncesBackAndFlingStaysInRange) {
    auto v = YRScrollView::create({100, 100});
    v->setDirection(kYRScrollViewDirectionVertical);
    v->setContentSize({100, 1000});
    scene->addChild(v);
    v->setContentOffset(v->minContainerOffset());
    // Pull the top down by 80: past the end the content follows at half speed.
    drag(*v, {50, 10}, {50, -70}, 8);
    EXPECT_LT(v->getContentOffset().y, -900);
    EXPECT_GT(v->getContentOffset().y, -900 - 80);
    Director::getInstance().advance(2);
    EXPECT_FLOAT_EQ(v->getContentOffset().y, -900);
    // A fast flick upwards keeps going after release and settles inside the range.
    drag(*v, {50, 10}, {50, 90}, 2);
    float atRelease = v->getContentOffset().y;
    Director::getInstance().advance(0.1);
    EXPECT_GT(v->getContentOffset().y, atRelease);
    Director::getInstance().advance(5);
    EXPECT_GE(v->getContentOffset().y, -900);
    EXPECT_LE(v->getContentOffset().y, 0);
    EXPECT_FALSE(v->isDragging());
}

// A table of rows of 40 x 30, counting the cells the handler had to create.
struct RowSource {
    int count = 100;
    int created = 0;
    std::set<YRTableViewCell*> distinct;
    std::vector<int> requested;
    YRTableView::DataHandler handler() {
        return [this](int ev, YRTableView* t, int idx, YRTableData* d) {
            switch (ev) {
                case kTableCellSizeForIndex:
                case kCellSizeForTable:
                    d->setSize({40, 30});
                    break;
                case kTableCellAtIndex: {
                    auto c = t->dequeueCell(idx);
                    if (!c) {
                        c = YRTableViewCell::create();
                        ++created;
                    }
                    c->setIndex(idx + 1);
                    c->setContentSize({40, 30});
                    distinct.insert(c.get());
                    requested.push_back(idx);
                    d->setCell(c);
                    break;
                }
                case kNumberOfCellsInTableView:
                    d->setIndex(count);
                    break;
            }
            return 1;
        };
    }
};

TEST_F(ScrollFixture, TableBuildsOnlyVisibleRowsAndReusesCells) {
    RowSource src;
    auto t = YRTableView::create(nullptr, {40, 100});
    t->setDataHandler(src.handler());
    scene->addChild(t);
    t->reloadData();
    // 100 rows of 30 in a view of 100: rows 0..3 at the top.
    EXPECT_EQ(t->numberOfCells(), 100);
    EXPECT_EQ(src.requested, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 100 - 3000));
    EXPECT_EQ(t->cellAtIndex(0)->getPosition(), Vec2(0, 2970));
    EXPECT_EQ(t->cellAtIndex(0)->getIndex(), 1);
    EXPECT_EQ(t->getContainer()->getChildrenCount(), 4u);
    // Walk the whole list: the cells are reused, never more than fit in the view plus one.
    for (int row = 0; row < 100; row += 3) t->scroll2Cell(row, false);
    EXPECT_LE(src.created, 5);
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 0));  // the last rows at the bottom
    EXPECT_TRUE(t->cellAtIndex(99));
    EXPECT_FALSE(t->cellAtIndex(0));
    EXPECT_LE(t->getContainer()->getChildrenCount(), 5u);
}

TEST_F(ScrollFixture, ReloadTakesTheNewCountAndKeepsTheScrollPosition) {
    RowSource src;
    auto t = YRTableView::create(nullptr, {40, 100});
    t->setDataHandler(src.handler());
    scene->addChild(t);
    t->reloadData();
    t->scroll2Cell(10, false);  // row 10 at the top: scrolled 300 from the top
    EXPECT_EQ(t->getContentOffset().y, 100 - 3000 + 300);
    src.count = 50;
    t->reloadData();
    EXPECT_EQ(t->getContentOffset().y, 100 - 1500 + 300);
    EXPECT_TRUE(t->cellAtIndex(10));
    src.count = 2;  // shorter than the view: held at the top
    src.requested.clear();
    t->reloadData();
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 40));
    EXPECT_EQ(src.requested, (std::vector<int>{0, 1}));
    EXPECT_EQ(t->getContainer()->getChildrenCount(), 2u);
    src.count = 0;
    t->reloadData();
    EXPECT_EQ(t->getContainer()->getChildrenCount(), 0u);
    src.count = -5;  // a broken count is none
    t->reloadData();
    EXPECT_EQ(t->numberOfCells(), 0);
}

TEST_F(ScrollFixture, TapReportsTheCellAndThePointInItsCoordinates) {
    RowSource src;
    auto t = YRTableView::create(nullptr, {40, 100});
    t->setDataHandler(src.handler());
    t->setPosition(300, 200);
    scene->addChild(t);
    t->reloadData();
    struct Tap {
        int index;
        Vec2 p;
    };
    std::vector<Tap> taps;
    t->setTableViewHandler([&](YRTableView* table, YRTableViewCell* cell, float x, float y) {
        EXPECT_EQ(table, t.get());
        taps.push_back({cell->getIndex(), {x, y}});
    });
    // View point (10, 95): row 0 spans view y 70..100, so y 25 in the cell.
    ASSERT_TRUE(t->onTouchBegan({310, 295}));
    t->onTouchEnded({311, 296});
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].index, 1);
    EXPECT_FLOAT_EQ(taps[0].p.x, 11);
    EXPECT_FLOAT_EQ(taps[0].p.y, 26);
    // After scrolling to row 20, view y 50 lies in row 21 (view 40..70 -> cell y 10).
    t->scroll2Cell(20, false);
    ASSERT_TRUE(t->onTouchBegan({305, 250}));
    t->onTouchEnded({305, 250});
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[1].index, 22);
    EXPECT_FLOAT_EQ(taps[1].p.y, 10);
    // A drag is no tap.
    drag(*t, {305, 250}, {305, 290}, 4);
    EXPECT_EQ(taps.size(), 2u);
}

TEST_F(ScrollFixture, RowsOfTheirOwnSizeStackFromTheTop) {
    auto t = YRTableView::create(nullptr, {50, 100});
    t->setDataHandler([](int ev, YRTableView*, int idx, YRTableData* d) {
        if (ev == kNumberOfCellsInTableView) d->setIndex(3);
        if (ev == kTableCellSizeForIndex) d->setSize({50, float(10 * (idx + 1))});
        if (ev == kTableCellAtIndex) d->setCell(YRTableViewCell::create());
        return 1;
    });
    t->reloadData();
    EXPECT_EQ(t->getContainerSize(), Size(50, 60));
    EXPECT_EQ(t->cellAtIndex(0)->getPositionY(), 50);
    EXPECT_EQ(t->cellAtIndex(1)->getPositionY(), 30);
    EXPECT_EQ(t->cellAtIndex(2)->getPositionY(), 0);
    EXPECT_FLOAT_EQ(t->rowOffset(2), 30);
    // Horizontal: rows run from the left.
    t->setDirection(kYRScrollViewDirectionHorizontal);
    t->reloadData();
    EXPECT_EQ(t->getContainerSize(), Size(150, 100));
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 0));
    ASSERT_TRUE(t->cellAtIndex(0));
    EXPECT_FALSE(t->cellAtIndex(1));  // the view is one row wide
    t->scroll2Cell(2, false);
    EXPECT_EQ(t->getContentOffset(), Vec2(-100, 0));
    ASSERT_TRUE(t->cellAtIndex(2));
    EXPECT_EQ(t->cellAtIndex(2)->getPosition(), Vec2(100, 0));
}

}  // namespace
}  // namespace yr
