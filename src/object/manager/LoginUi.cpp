/*
 * Holds the one replaceable LoginUi table and the shortcuts that reduce a script call's result
 * list to a single value. set and reset assign into the same object, so references from current()
 * then see the new functions.
 */
#include "src/object/manager/LoginUi.h"

#include "platform/engine/Log.h"
#include "src/LoginGameDef.h"

namespace {
LoginUi& slot() {
    static LoginUi ui = LoginUi::defaults();
    return ui;
}
}  // namespace

LoginUi& LoginUi::current() { return slot(); }
void LoginUi::set(LoginUi ui) { slot() = std::move(ui); }
void LoginUi::reset() { slot() = defaults(); }

bool MainGameCalls::truthy(const std::string& op, const yr::ValueList& args) {
    auto r = call(op, args);
    return r && !r->empty() && (*r)[0].truthy();
}

std::optional<yr::Value> MainGameCalls::first(const std::string& op, const yr::ValueList& args) {
    auto r = call(op, args);
    // A nil first value counts as no result.
    if (!r || r->empty() || (*r)[0].isNil()) return std::nullopt;
    return (*r)[0];
}

std::string MainGameCalls::word(int id) {
    auto w = first(MainGameOp::word, {yr::Value(id)});
    return w ? w->toString() : std::string();
}
