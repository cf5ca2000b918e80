/*
 * Declares a box whose icons and names are filled in pairs: each setter takes two optionals and
 * does nothing unless both are present.
 */
#pragma once
#include "src/ui/utils/PromptBox/BasePromptBox.h"

// Two items, the current and the next, with an arrow between them.
class ComparePromptBox : public BasePromptBox {
  public:
    ComparePromptBox();
    static Ptr create() { return std::make_shared<ComparePromptBox>(); }
    // Only when both are given.
    void setIcon(const std::optional<std::string>& current, const std::optional<std::string>& next,
                 std::function<void()> currentHandler = nullptr,
                 std::function<void()> nextHandler = nullptr);
    void setIconWord(const std::optional<std::string>& word1,
                     const std::optional<std::string>& word2,
                     const std::optional<std::string>& color1 = std::nullopt,
                     const std::optional<std::string>& color2 = std::nullopt);
    void adjustBaseViewPos() override;

    yr::ControlButton::Ptr curFrame, nextFrame;
    yr::Sprite::Ptr arrowPic;
    // Holders of a fixed size that stay in place; putWords replaces the label inside them.
    yr::Node::Ptr curWords, nextWords;
    // What putIcon last gave for each frame, replaced on every complete setIcon call.
    yr::Node::Ptr curIcon, nextIcon;
};
