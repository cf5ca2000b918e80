/*
 * Builds labels and reports their wrapped size: for dimensions (200, 0) and text 48 high,
 * getDimensions() gives (200, 48).
 */
#include "platform/native/YRLabel.h"

namespace yr {

YRLabel::Ptr YRLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                             Color3B color) {
    auto l = std::make_shared<YRLabel>();
    l->setFontName(fontName);
    l->setFontSize(fontSize);
    l->setString(text);
    l->setColor(color);
    return l;
}

Size YRLabel::getDimensions() const {
    Size d = Label::getDimensions();
    if (d.width > 0 && d.height <= 0) return {d.width, getContentSize().height};
    return d;
}

}  // namespace yr
