/*
 * Maps a kind name to the create function of a native control and returns the new control as a
 * plain Node.
 */
#include "platform/native/YRControlFactory.h"

#include <functional>
#include <map>

#include "platform/engine/Log.h"
#include "platform/native/YRBagGridBox.h"
#include "platform/native/YRBaseControl.h"
#include "platform/native/YRCheckBox.h"
#include "platform/native/YRRichLabel.h"

namespace yr {

Node::Ptr YRControlFactory::create(const std::string& kind) {
    // Built once, on the first call; the entries are functions, so a lookup that succeeds makes a
    // new control. The match is exact, including case.
    static const std::map<std::string, std::function<Node::Ptr()>> kKinds = {
        {"RichLabel", [] { return YRRichLabel::create(); }},
        {"CheckBox", [] { return YRCheckBox::create(); }},
        {"BaseControl", [] { return YRBaseControl::create(); }},
        {"BagGridBox", [] { return YRBagGridBox::create(); }},
    };
    auto it = kKinds.find(kind);
    if (it == kKinds.end()) {
        log("YRControlFactory: unknown control kind " + kind);
        return nullptr;
    }
    return it->second();
}

}  // namespace yr
