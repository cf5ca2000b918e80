/*
 * Forwards bindings to the shared native notification centre, wrapping each function so that its
 * exceptions stay inside the call; an empty function is accepted and simply skipped.
 */
#include "src/gameevent/ActionEventHandler.h"

#include "src/common/GameError.h"

ActionEventHandler::Handle ActionEventHandler::Bind(int messageId, Observer fn) {
    return YRPriorityNotificationCenter::sharedPriorityNotificationCenter()->addObserver(
        messageId, [fn = std::move(fn)](iBinaryReader& reader) {
            if (fn) protectedCall([&] { fn(reader); });
        });
}

void ActionEventHandler::UnBind(Handle fn, int messageId) {
    YRPriorityNotificationCenter::sharedPriorityNotificationCenter()->removeObserver(fn, messageId);
}
