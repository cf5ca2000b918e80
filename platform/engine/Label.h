#pragma once
#include <memory>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/TextLayout.h"
#include "platform/engine/Texture2D.h"

namespace yr {

// A text label drawn with a TrueType face found by font name (see FontResolver). The text is
// laid out at once (the content size follows it) and rasterised on the next draw; it is drawn
// again from that picture until text, font, size, dimensions, alignment or spacing change. The
// colour (Node::setColor) tints the picture, so changing it re-rasterises nothing.
//
// Dimensions: (0, 0) one line per "\n", the label as large as its text; width w with height 0
// wraps at w, the label w wide and as high as its text; (w, h) a fixed box, the text placed in it
// by the alignments (it may overflow the box).
class Label : public Node {
public:
    using Ptr = std::shared_ptr<Label>;

    static Ptr createWithTTF(const std::string& text, const std::string& fontName,
                             float fontSize, const Size& dimensions = Size(),
                             TextHAlignment hAlign = TextHAlignment::Left,
                             TextVAlignment vAlign = TextVAlignment::Top);
    // Same as createWithTTF (the engine's system-font label).
    static Ptr create(const std::string& text, const std::string& fontName, float fontSize,
                      const Size& dimensions = Size(),
                      TextHAlignment hAlign = TextHAlignment::Left,
                      TextVAlignment vAlign = TextVAlignment::Top) {
        return createWithTTF(text, fontName, fontSize, dimensions, hAlign, vAlign);
    }

    Label();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& d);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment a);
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setLineSpacing(float extra);
    float getLineSpacing() const { return lineSpacing_; }
    void setTextColor(Color4B c);

    // Size of the laid-out text itself (without the dimensions' box).
    Size getTextSize() const { return layout_.size; }
    int getLineCount() const { return layout_.lines; }
    // How often this label rasterised its text (tests).
    int rasterCount() const { return rasterCount_; }

    void draw(Renderer& r, const DrawState& state) override;

private:
    void relayout();

    std::string text_;
    std::string fontName_ = "Arial";
    float fontSize_ = 20;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    float lineSpacing_ = 0;
    TextLayout layout_;
    Texture2D::Ptr texture_;
    bool rasterDirty_ = true;
    int rasterCount_ = 0;
};

}  // namespace yr
