#include "src/common/GameError.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/script/ScriptHost.h"

void raiseError(const std::string& message) { throw GameError(message); }

std::string currentStackTrace() {
    void* frames[32];
    int n = backtrace(frames, 32);
    std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(frames, n), &std::free);
    std::string out = "stack traceback:";
    for (int i = 1; i < n; ++i) {
        out += "\n\t";
        out += names ? names.get()[i] : "?";
    }
    return out;
}

void __G__TRACKBACK__(std::string_view message) {
    yr::scriptPrint("error");
    yr::logScriptError(std::string(message) + "\n" + currentStackTrace());
}

bool protectedCall(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        __G__TRACKBACK__(e.what());
    } catch (...) {
        __G__TRACKBACK__("unknown error");
    }
    return false;
}
