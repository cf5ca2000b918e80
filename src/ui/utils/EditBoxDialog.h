#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/EditBox.h"
#include "platform/native/YRLabel.h"
#include "src/ui/LoginBaseUI.h"
#include "src/ui/UIManager.h"

// The quantity dialog: a whole number set with minus and plus buttons (held: repeated), kept
// within its range; OK or cancel close it and report.
class EditBoxDialog : public LoginBaseUI {
  public:
    using Ptr = std::shared_ptr<EditBoxDialog>;
    // kind: 1 the number changed by a button, 2 OK, 3 cancelled or closed.
    using Notify = UIManager::EditNotify;

    EditBoxDialog();
    static Ptr create() { return std::make_shared<EditBoxDialog>(); }

    void setTitleText(const std::optional<std::string>& text);
    void setNotify(const yr::Value& arg, Notify func);
    void setNum(long long n);
    std::optional<long long> getNum() const;
    void setRange(std::optional<long long> min, std::optional<long long> max);
    bool hasOnEnter() const override { return true; }
    void onEnter(const yr::Value& arg) override;
    bool hasOnExit() const override { return true; }
    void onExit() override;
    void add(long long step);
    void sub(long long step);

    // A whole decimal number with an optional sign, within range; anything else is none.
    static std::optional<long long> parseNum(const std::string& text);

    yr::EditBox::Ptr editBox;
    std::string titleText;
    yr::YRLabel::Ptr titleLabel;
    std::optional<long long> min, max;
    bool pressOk = false;
    struct {
        Notify func;
        yr::Value arg;
    } notify;
    yr::ControlButton::Ptr btnMinus, btnAdd, btnOk, btnCancel;
    yr::Node::Ptr okLabel, cancelLabel;

  private:
    void clampField();
    void report(int kind);
    long long lowerBound() const { return min.value_or(1); }
};
