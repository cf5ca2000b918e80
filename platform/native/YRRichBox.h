#pragma once
#include <memory>
#include <string>

#include "platform/native/YRRichLabel.h"
#include "platform/native/YRScrollView.h"

namespace yr {

// A vertical scroll view holding one rich label as wide as the view: appended text grows the
// content and scrolls to its end (a chat or log box).
class YRRichBox : public YRScrollView {
  public:
    using Ptr = std::shared_ptr<YRRichBox>;
    static Ptr create(Size viewSize);
    explicit YRRichBox(Size viewSize);

    void appendFormatText(const std::string& markup);
    void clearAll();
    YRRichLabel::Ptr getRichLabel() const { return label_; }

  private:
    void refit();
    YRRichLabel::Ptr label_;
};

}  // namespace yr
