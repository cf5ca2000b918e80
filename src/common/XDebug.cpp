#include "src/common/XDebug.h"

#include "platform/engine/Log.h"

std::string xdebugLine(std::string_view tag, const yr::ValueList& values) {
    std::string line = "[" + std::string(tag) + "]";
    for (const auto& v : values) {
        if (v.isNil()) continue;
        line += "  ";
        line += v.toString();
    }
    return line;
}

void XDEBUGv(std::string_view tag, const yr::ValueList& values) { yr::log(xdebugLine(tag, values)); }
