#pragma once
#include "platform/engine/Geometry.h"

namespace yr {

class Node;

// Layout flags of VisibleRect::relativePosition. One flag per axis is summed (or OR-ed: the bits
// never overlap); LAYOUT_CENTER is CENTER_X + CENTER_Y, and an edge flag added to it decides its
// own axis.
enum LayoutFlag : int {
    LAYOUT_LEFT_INSIDE = 1 << 0,
    LAYOUT_LEFT_OUTSIDE = 1 << 1,
    LAYOUT_RIGHT_INSIDE = 1 << 2,
    LAYOUT_RIGHT_OUTSIDE = 1 << 3,
    LAYOUT_CENTER_X = 1 << 4,
    LAYOUT_TOP_INSIDE = 1 << 5,
    LAYOUT_TOP_OUTSIDE = 1 << 6,
    LAYOUT_BOTTOM_INSIDE = 1 << 7,
    LAYOUT_BOTTOM_OUTSIDE = 1 << 8,
    LAYOUT_CENTER_Y = 1 << 9,
    LAYOUT_CENTER = LAYOUT_CENTER_X | LAYOUT_CENTER_Y,
};

// Static layout helpers of the UI: place a node against another, and the device's UI scale.
class VisibleRect {
  public:
    // Moves `node` (which should have a parent) so that its bounding box stands against the
    // target's box as the flags say, then shifts it by `offset` (x right, y up). The target's box
    // is taken in the node's parent's space; when the target is the parent it is the parent's own
    // area (0, 0, size). An axis no flag names keeps its coordinate; flags 0 centres on the target.
    // `scaleOffset`: the offset is in design units and is multiplied by YRGetScale(); pass false
    // for an offset that is already in scaled units (it is then used as given).
    static void relativePosition(Node* node, const Node* target, int flags, Vec2 offset = {},
                                 bool scaleOffset = true);

    // The device's UI scale factor (always > 0; 1 until the host sets it).
    static float YRGetScale();
    // The host sets the factor; a non-positive or non-finite value is refused (logged).
    static void setScale(float s);
    static Size getScaleSize(Size s);

    // The box of `target` in the space of `space` (the parent's own area when target == space).
    static Rect boxInSpaceOf(const Node* target, const Node* space);
};

}  // namespace yr
