#pragma once
#include <memory>
#include <string>

#include "platform/engine/Label.h"

namespace yr {

// The UI's text label: a TTF label with a colour. Dimensions (w, 0) wrap at w and make the label
// as high as its text; (0, 0) keeps one line per "\n".
class YRLabel : public Label {
  public:
    using Ptr = std::shared_ptr<YRLabel>;
    static Ptr create(const std::string& text, const std::string& fontName, float fontSize,
                      Color3B color = {255, 255, 255});
    // The wrapped size: (w, text height) for dimensions (w, 0); otherwise as set.
    Size getDimensions() const;
};

}  // namespace yr
