#include "src/common/XDebug.h"

#include "platform/engine/Log.h"
#include "platform/script/ScriptHost.h"

std::string xdebugLine(std::string_view tag, const yr::ValueList& values) {
    std::string line = "[" + std::string(tag) + "]";
    for (const auto& v : values) {
        if (v.isNil()) continue;
        line += "  ";
        // A table or function by its kind and identity, never its contents.
        bool object = v.isList() || v.isTable() || v.isFunction();
        line += object ? yr::ScriptHost::identityText(v) : v.toString();
    }
    return line;
}

void XDEBUGv(std::string_view tag, const yr::ValueList& values) { yr::log(xdebugLine(tag, values)); }
