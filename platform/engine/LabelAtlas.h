#pragma once
#include <memory>
#include <string>

#include "platform/engine/GlyphQuadNode.h"

namespace yr {

// A label of equal character cells cut from one picture (digit atlases): cell i shows the
// character startChar + i, cells counted left to right, then top to bottom. A character outside
// the picture leaves its cell blank.
class LabelAtlas : public GlyphQuadNode {
public:
    using Ptr = std::shared_ptr<LabelAtlas>;
    // Null (and a log line) when the picture does not load or the cell size is not positive.
    static Ptr create(const std::string& text, const std::string& charMapFile, int itemWidth,
                      int itemHeight, int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

private:
    void relayout();
    std::string text_;
    int itemW_ = 0, itemH_ = 0, start_ = 0;
};

}  // namespace yr
