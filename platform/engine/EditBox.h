#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/ControlTouch.h"
#include "platform/engine/EditText.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scale9Sprite.h"

namespace yr {

enum class KeyboardReturnType { Default, Done, Send, Search, Go };

// A one-line text field on a nine-slice background. A tap on it starts editing (the host opens
// its text input); typed text arrives through the static injection calls below and goes to the
// box being edited; the return key or a touch elsewhere ends editing. The handler hears
// "began", "changed" (typed changes only, not setText), "ended" and "return" (after "ended").
// The anchor point is the centre.
class EditBox : public Node {
  public:
    using Ptr = std::shared_ptr<EditBox>;
    using Handler = std::function<void(const std::string& event, EditBox* sender)>;

    // Null (with a log line) without a normal background.
    static Ptr create(Size size, Scale9Sprite::Ptr normalBackground,
                      Scale9Sprite::Ptr pressedBackground = nullptr,
                      Scale9Sprite::Ptr disabledBackground = nullptr);
    EditBox(Size size, Scale9Sprite::Ptr normal, Scale9Sprite::Ptr pressed,
            Scale9Sprite::Ptr disabled);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return text_.text(); }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setFont(const std::string& name, float size);
    void setFontName(const std::string& name);
    void setFontSize(float size);
    void setFontColor(Color3B c);
    void setPlaceholderFont(const std::string& name, float size);
    void setPlaceholderFontColor(Color3B c);
    // Characters (not bytes); 0 or less: no limit.
    void setMaxLength(int n);
    int getMaxLength() const { return text_.maxLength(); }
    void setInputMode(EditBoxInputMode m) { text_.setInputMode(m); }
    EditBoxInputMode getInputMode() const { return text_.inputMode(); }
    // Password shows one dot per character; the other flags are kept for the host's keyboard.
    void setInputFlag(EditBoxInputFlag f);
    EditBoxInputFlag getInputFlag() const { return flag_; }
    void setReturnType(KeyboardReturnType t) { returnType_ = t; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    void registerScriptEditBoxHandler(Handler h) { handler_ = std::move(h); }
    void unregisterScriptEditBoxHandler() { handler_ = nullptr; }
    void setTouchPriority(int p) { touch_.setPriority(p); }
    int getTouchPriority() const { return touch_.getPriority(); }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setContentSize(Size s) override;

    // What the field shows now (dots for a password, the placeholder when empty).
    std::string displayedText() const;
    Label::Ptr getTextLabel() const { return label_; }

    // Editing.
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return focused() == this; }

    // Text input from the host (its text events) and tests: to the box being edited. Each
    // returns whether a box took it.
    static EditBox* focused();
    static bool insertText(std::string_view utf8);
    static bool deleteBackward();
    static bool sendReturn();
    // The host opens and closes its text input (on-screen keyboard, IME) when editing starts
    // and ends.
    static void setKeyboardHook(std::function<void(bool open, EditBox* box)> hook);

    // Touch phases in world coordinates.
    bool onTouchBegan(Vec2 world);
    void onTouchEnded(Vec2 world);
    bool isTouchInside(Vec2 world) const;

    void onEnter() override;
    void onExit() override;
    // Clips the subtree to the view's own area.
    void visit(Renderer& r, const DrawState& parent) override;
    void draw(Renderer& r, const DrawState& state) override;

  private:
    void fire(const char* event);
    void refresh();
    void typedChanged();

    Scale9Sprite::Ptr normal_, pressed_, disabled_;
    Label::Ptr label_;
    EditText text_;
    std::string placeholder_;
    std::string fontName_ = "Arial";
    float fontSize_ = 20;
    std::string placeholderFontName_ = "Arial";
    float placeholderFontSize_ = 20;
    Color3B fontColor_{255, 255, 255};
    Color3B placeholderColor_{166, 166, 166};
    EditBoxInputFlag flag_ = EditBoxInputFlag::InitialCapsAllCharacters;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    bool enabled_ = true;
    bool pressing_ = false;
    Handler handler_;
    ControlTouch touch_;
};

}  // namespace yr
