#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Layer.h"
#include "src/gameevent/EventSystem.h"

// An item tip of the main game: the item's icon waits, then flies to the top-left corner; each
// newer item tip pushes the earlier ones up.
class SystemTipsWithItem {
  public:
    using ItemBoxMaker = std::function<yr::Node::Ptr(const std::string& refId)>;
    // The main game's item icon maker (G_createItemBoxByRefId); without one the plate flies empty.
    static void setItemBoxMaker(ItemBoxMaker maker);

    SystemTipsWithItem(const std::string& itemRefId, int count);
    ~SystemTipsWithItem();
    SystemTipsWithItem(const SystemTipsWithItem&) = delete;
    SystemTipsWithItem& operator=(const SystemTipsWithItem&) = delete;
    std::shared_ptr<yr::Layer> getRootNode() const { return rootNode; }
    int getCounter() const { return counter_; }

  private:
    void onPick();
    void fly();
    void finish();
    std::shared_ptr<yr::Layer> rootNode;
    yr::Node::Ptr plate;
    int counter_ = 0;
    bool flying_ = false;
    std::optional<yr::Vec2> pushTarget_;
    std::optional<EventHandle> binding_;
};
