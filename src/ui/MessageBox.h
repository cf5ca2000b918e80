#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Value.h"
#include "platform/native/YRScrollView.h"
#include "src/ui/LoginBaseUI.h"
#include "src/ui/UIManager.h"

// The default button sets of the message box.
namespace E_MSG_BT_ID {
inline constexpr int ID_OKAndCANCEL = 0;
inline constexpr int ID_CANCEL = 1;
inline constexpr int ID_OK = 2;
inline constexpr int ID_CANCELAndOK = 3;
inline constexpr int ID_KNOW = 4;
}  // namespace E_MSG_BT_ID

// The framed box of every question or notice: a text that scrolls when long, a row of buttons
// and a close button. It lives on the dialog layer and ends once, through a button or the close
// button, calling its callback with the pressed button's text and id; then it is destroyed.
class MessageBox : public LoginBaseUI {
  public:
    using Ptr = std::shared_ptr<MessageBox>;
    using Notify = std::function<void(const yr::Value& arg, const std::string& text, int id)>;
    struct Entry {
        std::string text;
        int id = 0;
        yr::ControlButton::Ptr obj;
        yr::Node::Ptr label;
    };

    MessageBox();
    ~MessageBox() override;
    static Ptr New() { return create(); }
    static Ptr create();
    // What showMsgBox does: a new modal box with the text and the button set (ID_OK when none),
    // laid out and shown on the dialog layer at z 1. The box owns itself until it closes.
    static Ptr open(const std::string& msg, std::optional<int> btnType);

    void setMsg(const std::optional<std::string>& text);
    const std::optional<std::string>& getMsg() const { return text; }
    void setBtnTpye(std::optional<int> type);
    void layout();
    void setBtns(const std::optional<std::vector<MsgButton>>& list);
    void setNotify(Notify func, const yr::Value& arg = {});
    void setSwallowAllTouch(bool flag);
    void setSize(yr::Size size) { customSize = size; }
    void close() override;
    std::optional<bool> onCloseBtnClick() override;
    bool touchHandler(const std::string& event, float x, float y) override;
    void showArrow();
    void hideArrow();

    // Whether no other modal box that is on screen lies above this one.
    bool isTopModal() const;
    const std::vector<Entry>& getBtns() const { return btns; }
    yr::YRScrollView::Ptr getScrollView() const { return scrollView; }
    yr::Node::Ptr getLabelNode() const { return labelNode; }

    std::optional<std::string> text;
    std::optional<int> btnType;
    std::vector<Entry> btns;
    float btnHeight = 0;
    float btnWidth = 0;
    struct {
        Notify func;
        yr::Value arg;
    } notify;
    struct {
        std::string text;
        int id = -1;
    } pressBtn;
    bool isSwallowAllTouch = false;
    yr::Node::Ptr labelNode;
    yr::YRScrollView::Ptr scrollView;
    yr::Scale9Sprite::Ptr scrollBg;
    std::optional<yr::Size> customSize;
    yr::Node::Ptr arrow;

  private:
    void buildHolder();
    void makeButtons(const std::vector<MsgButton>& list);
    void removeButtons();
    void sizeFrame();
    void placeButtons();
    void press(size_t index);
    // Calls the callback with the remembered entry; false when the callback disowned the box.
    bool notifyOnce();
    bool ended_ = false;
};
