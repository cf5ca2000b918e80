#pragma once
#include <string_view>

#include "platform/script/ScriptHost.h"

// Argument checks of script-bound calls. A signature is one letter per argument: s text,
// n number, b boolean, t table, f function, a any value; a letter followed by '?' may be nil
// or missing; a final '*' takes any further values. A bad call throws, which the script sees as an error with this text:
//   "<name>: argument 2 must be a number, got string" / "<name>: takes at most 1 argument, got 3"
namespace ScriptArgs {

// Plain functions: the arguments from the first on.
void check(const yr::ScriptCall& call, std::string_view name, std::string_view signature);
// Methods called with ':': argument 0 is the object table, then the signature.
void checkMethod(const yr::ScriptCall& call, std::string_view name, std::string_view signature);

}  // namespace ScriptArgs
