#pragma once
#include <memory>
#include <string>

#include "platform/engine/Node.h"

namespace yr {

// Makes a native control by its kind name: "RichLabel", "CheckBox", "BaseControl",
// "BagGridBox". An unknown kind gives nothing (and a log line).
class YRControlFactory {
  public:
    static Node::Ptr create(const std::string& kind);
};

}  // namespace yr
