/*
 * Shows a column of text items on a touch layer. setItems builds the labels with a separator
 * between neighbours, and touchHandler later uses the heights of those separators to find the
 * touched item. Closing only takes the layer off its parent, so the items stay and the same menu
 * can be shown again.
 */
#include "src/ui/utils/PopupMenu.h"

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/VisibleRect.h"
#include "platform/native/YRScrollView.h"
#include "src/config/ConfigMgr.h"
#include "src/ui/UIFactory.h"

using namespace yr;

namespace {
// A separator lies 12.5 below its label, half the item step of 25, and so midway between two
// labels.
constexpr float kTopGap = 18, kItemStep = 25, kLineBelow = 12.5f, kLineShift = -5;
}

PopupMenu::PopupMenu() {
    rootNode = Layer::create();
    std::weak_ptr<bool> alive = aliveToken();
    rootNode->registerScriptTouchHandler(
        [this, alive](const std::string& e, float x, float y) {
            // The token is tested first, so touchHandler is not entered on a destroyed menu.
            return !alive.expired() && touchHandler(e, x, y);
        },
        false, UIPriority::View, true);
    bg = createScale9SpriteWithFrameName("login_squares_bg1.png");
    if (bg) rootNode->addChild(bg);
}

PopupMenu::~PopupMenu() {
    expireAliveToken();
    rootNode->unregisterScriptTouchHandler();
    removePopupMenu();
    // An item's callback may drop the menu while the layer's touch handler is still running, so
    // the layer is handed to the Director instead of being freed here.
    Director::getInstance().releaseLater(rootNode);
}

void PopupMenu::initWithSize(Size size) {
    rootNode->setContentSize(size);
    if (bg) {
        bg->setPreferredSize(size);
        VisibleRect::relativePosition(bg.get(), rootNode.get(), LAYOUT_CENTER);
    }
}

void PopupMenu::setItems(const std::vector<PopupMenuItem>& list) {
    for (auto& n : labels) n->removeFromParentAndCleanup(true);
    for (auto& n : lines) n->removeFromParentAndCleanup(true);
    labels.clear();
    lines.clear();
    items = list;
    Node* target = bg ? static_cast<Node*>(bg.get()) : rootNode.get();
    for (size_t i = 0; i < items.size(); ++i) {
        auto label = createLabelWithStringFontSizeColorAndDimension(
            items[i].lable, "Arial", float(FSIZE("Size4")),
            FCOLOR(items[i].disable ? "ColorGray3" : "ColorOrange1"));
        rootNode->addChild(label, 1);
        if (i == 0) {
            VisibleRect::relativePosition(label.get(), target, LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE,
                                          Vec2(0, -kTopGap));
        } else {
            VisibleRect::relativePosition(label.get(), labels[i - 1].get(), LAYOUT_CENTER_X);
            // Replaces the y just set: each label stands 25 below the one before, so the third is
            // 50 below the first.
            label->setPositionY(labels[i - 1]->getPositionY() - kItemStep);
        }
        labels.push_back(label);
        if (i + 1 < items.size()) {
            Node::Ptr line = createSpriteWithFrameName("login_left_line.png");
            // A plain node stands in for a missing picture, because touchHandler needs exactly one
            // entry in lines for each gap between items.
            if (!line) line = Node::create();
            rootNode->addChild(line, 1);
            VisibleRect::relativePosition(line.get(), label.get(), LAYOUT_CENTER,
                                          Vec2(kLineShift, -kLineBelow));
            lines.push_back(line);
        }
    }
}

void PopupMenu::removePopupMenu() {
    if (rootNode->getParent()) rootNode->removeFromParentAndCleanup(true);
}

bool PopupMenu::touchHandler(const std::string&, float x, float y) {
    if (!rootNode->isVisible() || !rootNode->getParent()) return false;
    // The bounding box is in the parent's coordinates, so the point is converted to those first.
    // The separators are children of the layer, so the item search uses the layer's own
    // coordinates.
    Vec2 inParent = rootNode->getParent()->convertToNodeSpace(Vec2(x, y));
    if (!rootNode->getBoundingBox().containsPoint(inParent)) {
        removePopupMenu();
        // The touch is not taken, so it remains available to whatever lies beneath.
        return false;
    }
    Vec2 p = rootNode->convertToNodeSpace(Vec2(x, y));
    // An empty menu only closes.
    if (!items.empty()) {
        size_t chosen = 0;
        // Goes from the last item up to item 1; item 0 is what remains. With separators at 87.5
        // and 62.5, a touch at 70 is not below the second but is below the first, so item 1 is
        // chosen.
        for (size_t i = items.size(); i-- > 1;) {
            const Node::Ptr& above = lines[i - 1];  // the separator between item i-1 and item i
            float lineCentreY = above->getBoundingBox().getMidY();
            if (p.y <= lineCentreY) {
                chosen = i;
                break;
            }
        }
        // A copy, because the callback may replace the items or release the menu.
        PopupMenuItem item = items[chosen];
        if (!item.disable && item.callback && !callOut([&] { item.callback(item.arg); }))
            return true;  // the callback let the menu go
    }
    // Also reached for a disabled item or one without a callback: the menu closes and nothing is
    // called.
    removePopupMenu();
    return true;
}
