#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/EditBox.h"
#include "platform/native/YRLabel.h"
#include "src/ui/LoginBaseUI.h"
#include "src/ui/UIManager.h"

// A box with a title, a one-line edit field and at most two buttons, shown in the view stack
// and reused; hiding it by any means calls its callback with the edit text and the pressed id.
class MessageBoxWithEdit : public LoginBaseUI {
  public:
    using Ptr = std::shared_ptr<MessageBoxWithEdit>;
    using Notify = std::function<void(const yr::Value& arg, const std::string& text, int id)>;
    struct Entry {
        std::string text;
        int id = 0;
        std::string pic;
        yr::ControlButton::Ptr obj;
        yr::Node::Ptr label;
    };

    MessageBoxWithEdit();
    static Ptr create() { return std::make_shared<MessageBoxWithEdit>(); }

    void initView(const std::string& text);
    void setEditWord(const std::string& word, std::optional<float> size);
    void reset();
    std::string getText() const;
    void setBtns(const std::optional<std::vector<MsgButton>>& list);
    void setNotify(const yr::Value& arg, Notify func);
    void layout();
    bool touchHandler(const std::string& event, float x, float y) override;
    void registerScriptTouchHandler() override;
    bool hasOnExit() const override { return true; }
    void onExit() override;

    std::vector<Entry> btns;
    float btnHeight = 0, btnWidth = 0;
    struct {
        std::string text;
        int id = -1;
    } pressBtn;
    struct {
        Notify func;
        yr::Value arg;
    } notify;
    yr::YRLabel::Ptr title;
    yr::Node::Ptr labelFrame;
    yr::EditBox::Ptr editBox;
    yr::Size editBoxSize{300, 36};
};
