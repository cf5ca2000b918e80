/*
 * Checks where VisibleRect::relativePosition puts a node, given a target, a sum of layout flags
 * and an offset. A table covers the flag combinations against a parent and a sibling. Further
 * tests cover axes without a flag, targets in another branch of the tree, scroll views and the UI
 * scale. Expected values are worked out by hand from box sizes, and the UI scale is static state
 * that the scale test has to put back.
 */
#include <gtest/gtest.h>

#include "platform/engine/Node.h"
#include "platform/native/VisibleRect.h"
#include "platform/native/YRScrollView.h"

namespace yr {
namespace {

// Parent 200 x 100 at (1000, 1000) (its own position must not matter); sibling target box
// (50, 40)-(90, 70) with anchor (0.5, 0.5) and scale 2 on a 20 x 15 node.
struct Fixture {
    Node::Ptr parent = Node::create();
    Node::Ptr sibling = Node::create();
    Node::Ptr node = Node::create();
    Fixture(Vec2 anchor, float scale) {
        parent->setContentSize({200, 100});
        parent->setPosition(1000, 1000);
        sibling->setContentSize({20, 15});
        sibling->setAnchorPoint({0.5f, 0.5f});
        sibling->setScale(2);
        // The box is 20 x 15 at scale 2, so 40 x 30 around (70, 55): x from 50 to 90 and y from 40
        // to 70.
        sibling->setPosition(70, 55);
        node->setContentSize({10, 8});
        node->setAnchorPoint(anchor);
        node->setScale(scale);
        // A start position unlike the expected results, so an axis that was not moved can be told
        // apart.
        node->setPosition(3, 4);
        parent->addChild(sibling);
        parent->addChild(node);
    }
};

// One row of the placement table. The expectation is the corner of the box and not the node's
// position, because the position also depends on the anchor.
struct Case {
    int flags;
    Vec2 anchor;
    float scale;
    bool toSibling;
    Vec2 offset;
    Vec2 boxMin;  // expected bottom-left of the node's box
};

// Row three as an example: right and top inside a 200 x 100 parent, a 20 x 16 box and offset (-15,
// -5) give x = 200 - 20 - 15 = 165 and y = 100 - 16 - 5 = 79. Flags of 0 centre the box on both
// axes: (200 - 10) / 2 = 95 and (100 - 8) / 2 = 46. An edge flag added to LAYOUT_CENTER takes over
// its own axis and leaves the other centred.
TEST(VisibleRectTest, FlagSumsPlaceTheBoxAgainstParentOrSibling) {
    // Node box is 10 x 8 at scale 1 and 20 x 16 at scale 2.
    const Case cases[] = {
        // target = parent (0,0)-(200,100)
        {LAYOUT_LEFT_INSIDE + LAYOUT_BOTTOM_INSIDE, {0, 0}, 1, false, {}, {0, 0}},
        {LAYOUT_RIGHT_INSIDE + LAYOUT_TOP_INSIDE, {0.5f, 0.5f}, 1, false, {}, {190, 92}},
        {LAYOUT_RIGHT_INSIDE + LAYOUT_TOP_INSIDE, {1, 1}, 2, false, {-15, -5}, {165, 79}},
        {LAYOUT_CENTER, {0.5f, 0.5f}, 2, false, {}, {90, 42}},
        {LAYOUT_CENTER_X + LAYOUT_CENTER_Y, {0, 1}, 1, false, {}, {95, 46}},
        {0, {0.3f, 0.7f}, 1, false, {}, {95, 46}},
        {LAYOUT_CENTER + LAYOUT_TOP_INSIDE, {0, 0}, 1, false, {}, {95, 92}},
        {LAYOUT_CENTER + LAYOUT_LEFT_INSIDE, {1, 0}, 2, false, {2, 0}, {2, 42}},
        {LAYOUT_LEFT_OUTSIDE + LAYOUT_TOP_OUTSIDE, {0.5f, 0.5f}, 1, false, {}, {-10, 100}},
        // target = sibling (50,40)-(90,70)
        {LAYOUT_RIGHT_OUTSIDE + LAYOUT_CENTER_Y, {0.5f, 0.5f}, 1, true, {}, {90, 51}},
        {LAYOUT_LEFT_OUTSIDE + LAYOUT_BOTTOM_OUTSIDE, {0, 0}, 2, true, {}, {30, 24}},
        {LAYOUT_CENTER_X + LAYOUT_BOTTOM_OUTSIDE, {0.5f, 1}, 1, true, {0, -5}, {65, 27}},
        {LAYOUT_LEFT_INSIDE + LAYOUT_TOP_INSIDE, {1, 1}, 1, true, {}, {50, 62}},
        {LAYOUT_RIGHT_INSIDE + LAYOUT_BOTTOM_INSIDE, {0.2f, 0.8f}, 2, true, {}, {70, 40}},
        {LAYOUT_CENTER + LAYOUT_TOP_OUTSIDE, {0, 0}, 1, true, {}, {65, 70}},
        {0, {0, 0}, 1, true, {}, {65, 51}},
    };
    for (const auto& c : cases) {
        // A new fixture per row, so no row starts from the placement of the one before.
        Fixture f(c.anchor, c.scale);
        VisibleRect::relativePosition(f.node.get(), c.toSibling ? f.sibling.get() : f.parent.get(),
                                      c.flags, c.offset);
        // The bounding box is in the parent's space and already includes scale and anchor.
        Rect box = f.node->getBoundingBox();
        SCOPED_TRACE(testing::Message()
                     << "flags " << c.flags << " sibling " << c.toSibling << " scale " << c.scale);
        EXPECT_FLOAT_EQ(box.getMinX(), c.boxMin.x);
        EXPECT_FLOAT_EQ(box.getMinY(), c.boxMin.y);
    }
}

TEST(VisibleRectTest, AxisWithoutFlagKeepsItsCoordinate) {
    Fixture f({0.5f, 0.5f}, 1);
    VisibleRect::relativePosition(f.node.get(), f.parent.get(), LAYOUT_RIGHT_INSIDE);
    // The right edge at 200 less half the width of 10; y keeps its start value of 4.
    EXPECT_FLOAT_EQ(f.node->getPositionX(), 195);
    EXPECT_FLOAT_EQ(f.node->getPositionY(), 4);
    VisibleRect::relativePosition(f.node.get(), f.parent.get(), LAYOUT_TOP_OUTSIDE, {1, 1});
    // No flag names the x axis, so it keeps 195, yet the offset of 1 is still added. On y the
    // result is 100 + 4 + 1 = 105.
    EXPECT_FLOAT_EQ(f.node->getPositionX(), 196);
    EXPECT_FLOAT_EQ(f.node->getPositionY(), 105);
}

TEST(VisibleRectTest, TargetInAnotherBranchIsTakenInTheNodesParentSpace) {
    // A target under a scaled, moved uncle: its box is converted through world space.
    auto root = Node::create();
    auto holder = Node::create();
    // Moving the holder makes the node's parent space differ from world space, so a missing
    // conversion would show.
    holder->setPosition(100, 50);
    auto uncle = Node::create();
    uncle->setScale(2);
    uncle->setPosition(10, 10);
    auto target = Node::create();
    target->setContentSize({10, 10});
    target->setPosition(5, 5);  // world box (20, 20)-(40, 40)
    auto node = Node::create();
    node->setContentSize({4, 4});
    root->addChild(holder);
    root->addChild(uncle);
    uncle->addChild(target);
    holder->addChild(node);
    VisibleRect::relativePosition(node.get(), target.get(),
                                  LAYOUT_RIGHT_OUTSIDE + LAYOUT_TOP_INSIDE);
    // Compared in world space: the node's left edge meets the target's right edge at 40, and its
    // top meets 40, which puts its bottom at 40 - 4 = 36. Inside the holder that corner is (-60,
    // -14).
    Vec2 world = node->convertToWorldSpace({0, 0});
    EXPECT_FLOAT_EQ(world.x, 40);
    EXPECT_FLOAT_EQ(world.y, 36);
}

TEST(VisibleRectTest, ScrollViewsPlaceByTheirViewNotTheirContent) {
    auto parent = Node::create();
    auto view = YRScrollView::create({100, 50});
    // The content is 400 high but the view stays 50 high, so the two give clearly different
    // results.
    view->setContentSize({100, 400});
    auto node = Node::create();
    node->setContentSize({10, 10});
    parent->addChild(view);
    parent->addChild(node);
    VisibleRect::relativePosition(node.get(), view.get(), LAYOUT_TOP_OUTSIDE + LAYOUT_RIGHT_INSIDE);
    // Above the view means y = 50 and not 400; x is 100 - 10 = 90.
    EXPECT_EQ(node->getPosition(), Vec2(90, 50));
    auto inside = Node::create();
    inside->setContentSize({10, 10});
    view->addChild(inside);  // into the container: placed against the content
    VisibleRect::relativePosition(inside.get(), view->getContainer().get(),
                                  LAYOUT_TOP_INSIDE + LAYOUT_LEFT_INSIDE);
    // Here the container is the target, so the full content height counts: 400 - 10 = 390.
    EXPECT_EQ(inside->getPosition(), Vec2(0, 390));
    auto direct = Node::create();
    direct->setContentSize({10, 10});
    // The qualified call goes past the scroll view's own addChild, so the node becomes a child of
    // the view itself and not of its container.
    view->Node::addChild(direct, 0, -1);
    VisibleRect::relativePosition(direct.get(), view.get(), LAYOUT_TOP_INSIDE + LAYOUT_LEFT_INSIDE);
    EXPECT_EQ(direct->getPosition(), Vec2(0, 40));  // the parent's own area is the view
}

TEST(VisibleRectTest, OffsetFollowsTheUiScaleUnlessToldNot) {
    VisibleRect::setScale(1.5f);
    Fixture f({0, 0}, 1);
    VisibleRect::relativePosition(f.node.get(), f.parent.get(),
                                  LAYOUT_LEFT_INSIDE + LAYOUT_BOTTOM_INSIDE, {10, -4});
    // The offset (10, -4) is multiplied by 1.5; with the last argument false, as in the next call,
    // it is used unchanged.
    EXPECT_EQ(f.node->getPosition(), Vec2(15, -6));
    VisibleRect::relativePosition(f.node.get(), f.parent.get(),
                                  LAYOUT_LEFT_INSIDE + LAYOUT_BOTTOM_INSIDE, {10, -4}, false);
    EXPECT_EQ(f.node->getPosition(), Vec2(10, -4));
    EXPECT_EQ(VisibleRect::getScaleSize({100, 40}), Size(150, 60));
    // Zero, negative and NaN scales must be ignored and leave 1.5 in place. NaN needs its own case
    // because every ordered comparison with it is false.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        VisibleRect::setScale(bad);
        EXPECT_FLOAT_EQ(VisibleRect::YRGetScale(), 1.5f);
    }
    // The scale is shared by the whole process, so it goes back to 1 for the tests that run after
    // this one.
    VisibleRect::setScale(1);
    VisibleRect::relativePosition(nullptr, f.parent.get(), LAYOUT_CENTER);  // no crash
    VisibleRect::relativePosition(f.node.get(), nullptr, LAYOUT_CENTER);
}

}  // namespace
}  // namespace yr
