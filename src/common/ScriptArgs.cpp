/*
 * Compares the arguments of a script call with a signature string and throws std::runtime_error at
 * the first mismatch. check and checkMethod share checkFrom and differ in where the arguments
 * begin: at 0, or at 1 behind the object table.
 */
#include "src/common/ScriptArgs.h"

#include <stdexcept>
#include <string>

namespace ScriptArgs {
namespace {

// 't' accepts lists as well as keyed tables. A letter without a case of its own, 'a' among them,
// accepts anything but nil.
bool fits(char kind, const yr::Value& v) {
    switch (kind) {
        case 's':
            return v.isString();
        case 'n':
            return v.isNumber();
        case 'b':
            return v.isBool();
        case 't':
            return v.isList() || v.isTable();
        case 'f':
            return v.isFunction();
        default:
            return !v.isNil();
    }
}

const char* kindText(char kind) {
    switch (kind) {
        case 's':
            return "a string";
        case 'n':
            return "a number";
        case 'b':
            return "a boolean";
        case 't':
            return "a table";
        case 'f':
            return "a function";
        default:
            return "a value";
    }
}

void checkFrom(const yr::ScriptCall& call, size_t first, std::string_view name,
               std::string_view sig) {
    // Counts the letters seen so far: before the increment it is the offset of the argument, after
    // it the number shown in the message.
    size_t most = 0;
    for (size_t i = 0; i < sig.size(); ++i) {
        // Already taken into account by the letter before it.
        if (sig[i] == '?') continue;
        // Leaves before the count check below, so extra values raise no error.
        if (sig[i] == '*') return;  // any further values
        bool optional = i + 1 < sig.size() && sig[i + 1] == '?';
        const yr::Value& v = call[first + most];
        ++most;
        // Only nil is excused; an optional argument of the wrong kind still throws.
        if (optional && v.isNil()) continue;
        if (!fits(sig[i], v))
            throw std::runtime_error(std::string(name) + ": argument " + std::to_string(most) +
                                     " must be " + kindText(sig[i]) + ", got " + v.kindName());
    }
    // Guards the unsigned subtraction, which would wrap for an empty method call. With "sn?" and
    // three values given, most is 2 and the call is refused.
    size_t given = call.size() > first ? call.size() - first : 0;
    if (given > most)
        throw std::runtime_error(std::string(name) + ": takes at most " + std::to_string(most) +
                                 (most == 1 ? " argument" : " arguments") + ", got " +
                                 std::to_string(given));
}

}  // namespace

void check(const yr::ScriptCall& call, std::string_view name, std::string_view signature) {
    checkFrom(call, 0, name, signature);
}

void checkMethod(const yr::ScriptCall& call, std::string_view name, std::string_view signature) {
    // Calling obj.f("x") with a dot puts "x" at index 0, which is caught here.
    if (!call[0].isTable() && !call[0].isList())
        throw std::runtime_error(std::string(name) + ": call it as a method, with ':'");
    checkFrom(call, 1, name, signature);
}

}  // namespace ScriptArgs
