/*
 * Positions a node by working out where its bounding box should start on each axis and shifting
 * its position by the difference. The two axes are handled independently, through one rule table
 * each. The UI scale is a single value for the whole process, read at the time of each call, so
 * changing it does not move nodes placed before.
 */
#include "platform/native/VisibleRect.h"

#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace yr {
namespace {

float g_scale = 1.0f;

constexpr int kXFlags = LAYOUT_LEFT_INSIDE | LAYOUT_LEFT_OUTSIDE | LAYOUT_RIGHT_INSIDE |
                        LAYOUT_RIGHT_OUTSIDE | LAYOUT_CENTER_X;
constexpr int kYFlags = LAYOUT_TOP_INSIDE | LAYOUT_TOP_OUTSIDE | LAYOUT_BOTTOM_INSIDE |
                        LAYOUT_BOTTOM_OUTSIDE | LAYOUT_CENTER_Y;

// Where the node's box must start on one axis, or nothing when the flags leave the axis alone.
// The edge flags win over the centre flag of the same axis.
struct AxisRule {
    int flag;
    // box start from (target min, target max, node extent)
    float (*start)(float tMin, float tMax, float extent);
};

// The first matching row wins, so the order is the priority and the centre row must stay last.
// With a target from 100 to 300 and a width of 50 the rows give 100, 50, 250, 300 and 175.
constexpr AxisRule kXRules[] = {
    {LAYOUT_LEFT_INSIDE, [](float lo, float, float) { return lo; }},
    {LAYOUT_LEFT_OUTSIDE, [](float lo, float, float w) { return lo - w; }},
    {LAYOUT_RIGHT_INSIDE, [](float, float hi, float w) { return hi - w; }},
    {LAYOUT_RIGHT_OUTSIDE, [](float, float hi, float) { return hi; }},
    {LAYOUT_CENTER_X, [](float lo, float hi, float w) { return (lo + hi - w) / 2; }},
};
// Y grows upwards, so the bottom edge is the low end of the range, the reverse of screen
// coordinates.
constexpr AxisRule kYRules[] = {
    {LAYOUT_BOTTOM_INSIDE, [](float lo, float, float) { return lo; }},
    {LAYOUT_BOTTOM_OUTSIDE, [](float lo, float, float h) { return lo - h; }},
    {LAYOUT_TOP_INSIDE, [](float, float hi, float h) { return hi - h; }},
    {LAYOUT_TOP_OUTSIDE, [](float, float hi, float) { return hi; }},
    {LAYOUT_CENTER_Y, [](float lo, float hi, float h) { return (lo + hi - h) / 2; }},
};

template <size_t N>
bool placeAxis(const AxisRule (&rules)[N], int flags, float tMin, float tMax, float extent,
               float& start) {
    for (const auto& r : rules)
        if (flags & r.flag) {
            start = r.start(tMin, tMax, extent);
            return true;
        }
    // start is left as the caller set it.
    return false;
}

}  // namespace

Rect VisibleRect::boxInSpaceOf(const Node* target, const Node* space) {
    const Size size = target->Node::getContentSize();  // a scroll view's own area, not its content
    Rect own(0, 0, size.width, size.height);
    if (target == space) return own;
    // Goes through world space: the target's box out to the world, then into space. With a null
    // space the result stays in world coordinates.
    AffineTransform toSpace = target->nodeToWorldTransform();
    if (space) toSpace = space->worldToNodeTransform() * toSpace;
    return toSpace.applyRect(own);
}

void VisibleRect::relativePosition(Node* node, const Node* target, int flags, Vec2 offset,
                                   bool scaleOffset) {
    if (!node || !target) {
        log("VisibleRect::relativePosition: node or target is missing");
        return;
    }
    // Only a value with no known bit on either axis becomes centred; LAYOUT_LEFT_INSIDE alone
    // still leaves y alone.
    if ((flags & (kXFlags | kYFlags)) == 0) flags = LAYOUT_CENTER;
    const Rect t = boxInSpaceOf(target, node->getParent());
    const Rect box = node->getBoundingBox();
    float x = box.getMinX(), y = box.getMinY();
    bool movedX = placeAxis(kXRules, flags, t.getMinX(), t.getMaxX(), box.size.width, x);
    bool movedY = placeAxis(kYRules, flags, t.getMinY(), t.getMaxY(), box.size.height, y);
    const float k = scaleOffset ? g_scale : 1.0f;
    Vec2 p = node->getPosition();
    // Shifting by the edge difference makes the node's anchor irrelevant here. With the box
    // starting at 40, the position at 65 and a wanted start of 175, x becomes 65 + 135 = 200.
    if (movedX) p.x += x - box.getMinX();
    if (movedY) p.y += y - box.getMinY();
    // The offset applies to both axes, including one that no flag moved.
    node->setPosition(p + offset * k);
}

float VisibleRect::YRGetScale() {
    return g_scale;
}

void VisibleRect::setScale(float s) {
    // Written as !(s > 0) so that NaN, which fails every comparison, is refused too. The previous
    // scale stays in force.
    if (!(s > 0) || !std::isfinite(s)) {
        log("VisibleRect::setScale: refused scale " + std::to_string(s));
        return;
    }
    g_scale = s;
}

Size VisibleRect::getScaleSize(Size s) {
    return {s.width * g_scale, s.height * g_scale};
}

}  // namespace yr
