#pragma once
#include "src/ui/utils/PromptBox/BasePromptBox.h"

// One equipment item: a larger icon, its name and the compare label beside it; a handler hears
// when the box is hidden.
class EquipDescribePromptBox : public BasePromptBox {
  public:
    EquipDescribePromptBox();
    static Ptr create() { return std::make_shared<EquipDescribePromptBox>(); }
    void setIcon(const std::string& name, std::function<void()> handler = nullptr);
    void setIcon(const yr::Node::Ptr& node, std::function<void()> handler = nullptr);
    void setIconWord(const std::string& word,
                     const std::optional<std::string>& color = std::nullopt);
    void setCompareLabel(const std::optional<std::string>& text) override;
    void setOnExitCallBack(std::function<void(EquipDescribePromptBox*)> handler) {
        onExitCallBack = std::move(handler);
    }
    void clearOnExitCallBack() { onExitCallBack = nullptr; }
    bool hasOnExit() const override { return true; }
    void onExit() override;
    void adjustBaseViewPos() override;

    yr::ControlButton::Ptr iconFrame;
    yr::Node::Ptr icon;
    yr::Node::Ptr wordHolder;
    std::function<void(EquipDescribePromptBox*)> onExitCallBack;
};
