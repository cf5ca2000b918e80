#pragma once
#include <string>
#include <string_view>

namespace yr {

// What an edit box accepts.
enum class EditBoxInputMode { Any, EmailAddr, Numeric, PhoneNumber, Url, Decimal, SingleLine };
enum class EditBoxInputFlag {
    Password,
    Sensitive,
    InitialCapsWord,
    InitialCapsSentence,
    InitialCapsAllCharacters,
};

// The text of an edit box: valid UTF-8 only, one line, filtered by the input mode, at most
// `maxLength` characters (code points, not bytes; 0 or less: no limit).
class EditText {
  public:
    // Replaces the text: valid one-line UTF-8 cut to the length limit; the input mode filters
    // only typed text. Returns whether it changed.
    bool set(std::string_view text);
    // Appends typed text as far as it fits. Returns whether anything was taken.
    bool insert(std::string_view typed);
    // Removes the last character. Returns whether anything was removed.
    bool deleteBackward();

    const std::string& text() const { return text_; }
    size_t length() const { return chars_; }
    // What the box shows: the text, or one dot per character in password mode.
    std::string display() const;

    void setMaxLength(int n);
    int maxLength() const { return maxLength_; }
    void setInputMode(EditBoxInputMode m) { mode_ = m; }
    EditBoxInputMode inputMode() const { return mode_; }
    void setPassword(bool on) { password_ = on; }
    bool isPassword() const { return password_; }

    // The dot shown per character of a password.
    static constexpr const char* kDot = "\xE2\x97\x8F";  // U+25CF

  private:
    bool accepts(char32_t c, bool typed) const;
    bool append(std::string_view s, bool typed);

    std::string text_;
    size_t chars_ = 0;
    int maxLength_ = 0;
    EditBoxInputMode mode_ = EditBoxInputMode::SingleLine;
    bool password_ = false;
};

// Number of code points of valid UTF-8 (invalid bytes count one each).
size_t utf8Length(std::string_view s);

}  // namespace yr
