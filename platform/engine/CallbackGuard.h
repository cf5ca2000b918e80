#pragma once
#include <exception>
#include <functional>
#include <string>

namespace yr {

// Where an exception that leaves an engine callback (a timer, a closure of the main-thread
// queue) is reported; the frame goes on. Without a handler it is logged.
using CallbackErrorHandler = std::function<void(const std::string& what)>;
void setCallbackErrorHandler(CallbackErrorHandler handler);
void reportCallbackError(const std::string& what);

template <class F>
void guardCallback(F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        reportCallbackError(e.what());
    } catch (...) {
        reportCallbackError("unknown error");
    }
}

}  // namespace yr
