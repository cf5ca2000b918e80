/*
 * Keeps one replaceable error handler in a function-local static, built on first use; while it is
 * empty, reported errors go to the log.
 */
#include "platform/engine/CallbackGuard.h"

#include "platform/engine/Log.h"

namespace yr {
namespace {
CallbackErrorHandler& handler() {
    static CallbackErrorHandler h;
    return h;
}
}  // namespace

void setCallbackErrorHandler(CallbackErrorHandler h) { handler() = std::move(h); }

void reportCallbackError(const std::string& what) {
    if (handler())
        handler()(what);
    else
        log("callback error: " + what);
}

}  // namespace yr
