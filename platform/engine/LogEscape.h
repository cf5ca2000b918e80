#pragma once
#include <string>
#include <string_view>

namespace yr {

// A text from outside (a server, a reply) made safe for one log line: control bytes and the
// backslash become escapes (\n, \r, \t, \\, \xHH), so such a text cannot end a line or forge
// another. Other bytes, UTF-8 included, stay.
std::string logEscape(std::string_view text);

}  // namespace yr
