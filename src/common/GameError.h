#pragma once
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// A programming error of the login (a lookup of a name its table lacks, a nil event name).
// It leaves the operation that raised it and is caught at the outermost callback boundary
// (start-up, timers, event dispatch from the host, reply callbacks), where it is logged in the
// error handler's form.
class GameError : public std::runtime_error {
public:
    explicit GameError(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] void raiseError(const std::string& message);

// The top-level error handler: "error" on the script print, then the message and the stack
// between two lines of 40 dashes. Never ends the process.
void __G__TRACKBACK__(std::string_view message);

// The stack text that the handler and the nil-child guard log (the native call stack).
std::string currentStackTrace();

// Runs fn; an exception that leaves it is handed to __G__TRACKBACK__. True when fn returned.
bool protectedCall(const std::function<void()>& fn);
