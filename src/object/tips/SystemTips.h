#pragma once
#include <optional>
#include <vector>

#include "platform/engine/Layer.h"
#include "src/gameevent/EventSystem.h"

// The tips layer: a stack of at most four tips above the middle of the screen, each removed
// after its duration; touches pass through.
class SystemTips {
  public:
    explicit SystemTips(std::optional<int> kind = std::nullopt);
    ~SystemTips();
    SystemTips(const SystemTips&) = delete;
    SystemTips& operator=(const SystemTips&) = delete;

    void insertTips(std::optional<int> type);
    std::shared_ptr<yr::Layer> getRootNode() const { return rootNode; }
    // The tips on the layer, newest first.
    const std::vector<yr::Node::Ptr>& getTips() const { return stack_; }
    int tipsCount() const { return int(stack_.size()); }

    static constexpr int kMaxTips = 4;

  private:
    void layoutStack();
    void removeTip(yr::Node* tip);
    std::shared_ptr<yr::Layer> rootNode;
    std::vector<yr::Node::Ptr> stack_;  // newest first
    std::optional<EventHandle> binding_;
};
