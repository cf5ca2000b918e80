/*
 * Fills a full-screen view with a scrolling column of identical icons, after starting a UI test in
 * the main game. The constructor does all the work in order: data module, frame, UI test, icons,
 * layout, scroll view.
 */
#include "src/test/TestMemInfoView.h"

#include "platform/native/VisibleRect.h"
#include "src/LoginGameDef.h"
#include "src/config/ConfigMgr.h"
#include "src/test/TestGlue.h"
#include "src/ui/UIFactory.h"

using namespace yr;

std::shared_ptr<TestMemInfoView> TestMemInfoView::create() {
    return std::make_shared<TestMemInfoView>();
}

TestMemInfoView::TestMemInfoView() {
    viewName = kKey;
    TestGlue::loadData();
    Size frame = initFullScreen();
    TestGlue::game().call(TestGameOp::startUITest, {Value("InstanceView"), Value(4)});
    // Leaves a margin around the scroll area: a 960 x 640 frame gives 910 x 540.
    Size viewSize(frame.width - 50, frame.height - 100);
    std::vector<Node::Ptr> icons;
    auto path = ICON(Value("equip_16_3000"));
    // No icon path means no rows, and a sprite that cannot be made is skipped, so the column may
    // hold fewer than kRows icons.
    for (int i = 0; i < kRows && path; ++i)
        if (auto icon = createSpriteWithFileName(*path)) icons.push_back(icon);
    scrollNode = Node::create();
    scrollNode->setContentSize(viewSize);
    G_layoutContainerNode(scrollNode, icons, 5, E_DirectionMode::Vertical, viewSize, true);
    // Lines the icons up on the left edge: one at x = 30 whose box starts at x = 12 moves to x =
    // 18, so its box starts at 0.
    for (auto& icon : icons) {
        Rect box = icon->getBoundingBox();
        icon->setPosition(icon->getPosition() - Vec2(box.origin.x, 0));
    }
    scrollView = createScrollViewWithSize(viewSize);
    scrollView->setName("testMemScroll");
    scrollView->setDirection(kYRScrollViewDirectionVertical);
    scrollView->setContainer(scrollNode);
    scrollView->setContentSize(scrollNode->getContentSize());
    // Comes after the container and content size are set, since the offset limit depends on them.
    scrollView->setContentOffset(scrollView->minContainerOffset(), false);
    rootNode->addChild(scrollView, 1);
    VisibleRect::relativePosition(scrollView.get(), rootNode.get(),
                                  LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE);
}

TestMemInfoView::~TestMemInfoView() {
    if (scrollNode) scrollNode->removeFromParent();
    scrollNode = nullptr;
}

void TestMemInfoView::testLabel() {
    auto label = createLabelWithConfig({"Arial", "Size2", "ColorWhite1"}, "LabelTesting");
    label->setName("testMemLabelTesting");
    rootNode->addChild(label, 2);
    VisibleRect::relativePosition(label.get(), rootNode.get(),
                                  LAYOUT_LEFT_INSIDE | LAYOUT_TOP_INSIDE, Vec2(50, -50));
}
