#pragma once
#include <memory>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/render/ShaderCache.h"

namespace yr {

// A nine-slice picture: corners keep their size, edges stretch along one axis, the middle in
// both. Cap insets are a rect in the picture's pixels (origin top-left) marking the stretchable
// middle; an empty rect takes the middle third each way. The content size is the preferred size
// (the picture's own size until one is set). When the preferred size is smaller than the two caps
// of an axis, the caps shrink to fit and the middle vanishes.
class Scale9Sprite : public Node {
public:
    using Ptr = std::shared_ptr<Scale9Sprite>;

    static Ptr create();
    // Null (and a log line) when the file does not load.
    static Ptr create(const std::string& file, const Rect& capInsets = Rect());
    // Null when the frame cache lacks the name.
    static Ptr createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    static Ptr createWithSpriteFrame(SpriteFrame::Ptr frame, const Rect& capInsets = Rect());

    Scale9Sprite();

    void setSpriteFrame(SpriteFrame::Ptr frame);
    SpriteFrame::Ptr getSpriteFrame() const { return frame_; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return insets_; }
    void setPreferredSize(const Size& s) { setContentSize(s); }
    Size getPreferredSize() const { return getContentSize(); }
    // The picture's own size.
    Size getOriginalSize() const { return frame_ ? frame_->originalSize : Size(); }

    void setShaderProgram(std::shared_ptr<const ShaderProgram> program);
    const std::shared_ptr<const ShaderProgram>& getShaderProgram() const { return program_; }

    void draw(Renderer& r, const DrawState& state) override;

private:
    SpriteFrame::Ptr frame_;
    Rect insets_;
    std::shared_ptr<const ShaderProgram> program_;
};

}  // namespace yr
