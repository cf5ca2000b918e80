#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Value.h"

// One log line: "[tag]" then, for each value that is not nil, two blanks and its text form.
std::string xdebugLine(std::string_view tag, const yr::ValueList& values);
void XDEBUGv(std::string_view tag, const yr::ValueList& values);

template <class... A>
void XDEBUG(std::string_view tag, const A&... values) {
    XDEBUGv(tag, yr::ValueList{yr::Value(values)...});
}
