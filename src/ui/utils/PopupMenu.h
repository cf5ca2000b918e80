#pragma once
#include <vector>

#include "platform/engine/Layer.h"
#include "platform/engine/Scale9Sprite.h"
#include "src/ui/UIManager.h"

// A list of text items that closes on the next touch: a touch on an item calls its callback
// (unless it is disabled), a touch anywhere else only closes it.
class PopupMenu {
  public:
    PopupMenu();
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;
    static std::unique_ptr<PopupMenu> create() { return std::make_unique<PopupMenu>(); }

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
