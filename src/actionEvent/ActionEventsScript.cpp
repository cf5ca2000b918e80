/*
 * Walks the two protocol tables and sets one script global for each name they hold.
 */
#include "src/actionEvent/ActionEventsScript.h"

#include <string>

#include "platform/script/ScriptHost.h"
#include "protocol/MessageIds.h"

void publishActionEvents() {
    auto& host = yr::ScriptHost::instance();
    for (const auto& m : protocol::kMessages)
        host.setGlobal("ActionEvents." + std::string(m.name), yr::Value(static_cast<int>(m.id)));
    for (const auto& s : protocol::kSegments) {
        host.setGlobal(std::string(s.beginName), yr::Value(s.first));
        // An empty end name marks a segment without an upper end.
        if (!s.endName.empty()) host.setGlobal(std::string(s.endName), yr::Value(s.last));
    }
}
