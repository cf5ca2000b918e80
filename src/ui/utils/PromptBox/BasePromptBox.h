#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Scheduler.h"
#include "platform/native/YRLabel.h"
#include "platform/native/YRScrollView.h"
#include "src/ui/LoginBaseUI.h"

// A small framed view that shows one or two items by icon, name and a short text, with one
// button; the main game fills it. The kinds below add their own icon frames.
class BasePromptBox : public LoginBaseUI {
  public:
    using Ptr = std::shared_ptr<BasePromptBox>;
    using Handler = std::function<void(const yr::Value& arg)>;

    BasePromptBox();
    ~BasePromptBox() override;

    void setViewName(const std::optional<std::string>& name);
    const std::string& getViewName() const { return viewName; }
    void setViewSize(yr::Size size);
    void setBeShowBtn(bool) {}
    void setTitleWords(const std::optional<std::string>& top,
                       const std::optional<std::string>& bottom = std::nullopt);
    void setBtn(const std::string& title, Handler handler, const yr::Value& arg = {});
    virtual void setCompareLabel(const std::optional<std::string>& text);
    void setCloseNodify(Handler handler, const yr::Value& arg = {});
    void setEventListen(const std::function<void(BasePromptBox*)>& handler);
    std::optional<bool> onCloseBtnClick() override;
    void startAutoClose(float seconds = 5);
    void stopAutoClose();
    void showArrow();
    void hideArrow();
    bool isAutoClosing() const { return autoCloseId != yr::kNoTimer; }

    // Places the panel, the title holder and the label from scratch.
    virtual void adjustBaseViewPos();

    yr::Scale9Sprite::Ptr bg;
    yr::YRLabel::Ptr compareLb;
    yr::Node::Ptr bottomTitle;
    yr::ControlButton::Ptr btn;
    yr::Node::Ptr btnFace;
    Handler closeNodify;
    yr::Value closeArg;
    yr::TimerId autoCloseId = yr::kNoTimer;
    yr::Node::Ptr arrow;

  protected:
    // "png" after the first character names a frame; anything else is words.
    yr::Node::Ptr titleNode(const std::string& title, const char* color = "ColorYellow5") const;
    // An icon frame button ("login_squares_itemBg.png") that zooms and calls back only with a
    // handler.
    yr::ControlButton::Ptr makeIconFrame(
        const std::string& frame = "login_squares_itemBg.png") const;
    // Puts a new icon (file name through ICON, or a node) on the frame; nothing for a refused name.
    yr::Node::Ptr putIcon(yr::ControlButton* frame, const std::optional<std::string>& name,
                          yr::Node::Ptr node, float scale = 1);
    // Replaces a titled button ("btn_1_select.png") that calls onTouch on release inside.
    void replaceButton(yr::ControlButton::Ptr& button, yr::Node::Ptr& face,
                       const std::string& title, std::function<void()> onTouch);
    void setIconHandler(yr::ControlButton* frame, std::function<void()> handler, int event);
    // A word label replacing the holder's contents.
    void putWords(yr::Node* holder, const std::string& word,
                  const std::optional<std::string>& color,
                  std::optional<float> wrapWidth = std::nullopt) const;
};

// A plain file name: not empty, no separator, no "..".
bool isPlainIconName(const std::string& name);
