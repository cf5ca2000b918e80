#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ControlTouch.h"
#include "platform/engine/Node.h"
#include "platform/engine/TextLayout.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/native/RichText.h"

namespace yr {

// A label of rich-text markup (see parseRichText): runs of their own colour and size, links
// that carry a data text and may be underlined, and pictures. Texts wrap at the dimensions'
// width (0: no wrapping); a picture stands on a line of its own. The label's size is that of
// the laid-out text; its anchor point is the centre. With touches on, a tap on a link calls the
// event handler with the link's data and the touch.
class YRRichLabel : public Node {
  public:
    using Ptr = std::shared_ptr<YRRichLabel>;
    using EventHandler = std::function<void(const std::string& data, const Touch& touch)>;

    static Ptr create();
    YRRichLabel();
    ~YRRichLabel() override;

    void setDimensions(Size d);
    Size getDimensions() const { return dimensions_; }
    // Size of runs that name none.
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setFontName(const std::string& name);
    // Colour of runs that name none.
    void setDefaultColor(Color3B c);
    // Extra space between lines.
    void setGaps(float gap);
    void appendFormatText(const std::string& markup);
    void clearAll();
    const std::vector<RichSegment>& segments() const { return segments_; }
    // The plain text of every run (tests, logs).
    std::string plainText() const;

    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchOn_; }
    void setTouchPriority(int p) { touch_.setPriority(p); }
    void setEventHandler(EventHandler h) { handler_ = std::move(h); }

    // The link under a point of the label's own space, if any (its data).
    std::optional<std::string> linkAt(Vec2 local) const;
    struct LinkArea {
        Rect box;  // label space
        std::string data;
        bool underline;
    };
    std::vector<LinkArea> linkAreas() const;

    bool onTouchBegan(Vec2 world);
    void onTouchEnded(Vec2 world);

    void onEnter() override;
    void onExit() override;
    void draw(Renderer& r, const DrawState& state) override;

  private:
    struct Block {
        std::vector<TextSpan> spans;
        std::vector<size_t> segmentOf;  // span -> segment
        TextLayout layout;
        float top = 0;  // from the label's top, y down
        Texture2D::Ptr texture;
        Node::Ptr image;
        Size size;
    };
    void relayout();

    std::vector<RichSegment> segments_;
    std::vector<Block> blocks_;
    Size dimensions_;
    float fontSize_ = 20;
    std::string fontName_ = "Arial";
    Color3B defaultColor_{255, 255, 255};
    float gap_ = 0;
    bool touchOn_ = false;
    std::optional<std::string> pressedLink_;
    EventHandler handler_;
    ControlTouch touch_;
};

}  // namespace yr
