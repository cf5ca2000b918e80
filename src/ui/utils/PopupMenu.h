#pragma once
#include <vector>

#include "platform/engine/Layer.h"
#include "platform/engine/Scale9Sprite.h"
#include "src/ui/CalloutTarget.h"
#include "src/ui/UIManager.h"

// A list of text items that closes on the next touch: a touch on an item calls its callback
// (unless it is disabled), a touch anywhere else only closes it. An item's callback may hide the
// menu or open the next one.
class PopupMenu : public CalloutTarget {
  public:
    using Ptr = std::shared_ptr<PopupMenu>;
    PopupMenu();
    ~PopupMenu();
    static Ptr create() { return std::make_shared<PopupMenu>(); }

    void initWithSize(yr::Size size);
    void setItems(const std::vector<PopupMenuItem>& items);
    std::shared_ptr<yr::Layer> getRootNode() const { return rootNode; }
    void removePopupMenu();
    bool touchHandler(const std::string& event, float x, float y);

    std::shared_ptr<yr::Layer> rootNode;
    yr::Scale9Sprite::Ptr bg;
    std::vector<PopupMenuItem> items;
    std::vector<yr::Node::Ptr> labels;
    std::vector<yr::Node::Ptr> lines;  // lines[i] lies under labels[i]
};
