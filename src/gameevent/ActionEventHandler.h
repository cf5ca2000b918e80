#pragma once
#include "platform/native/YRPriorityNotificationCenter.h"

// Base of the handlers of incoming game messages: binds a message id to a function on the native
// priority notification centre; the binding lasts for the run.
class ActionEventHandler {
public:
    virtual ~ActionEventHandler() = default;
    using Observer = YRPriorityNotificationCenter::Observer;
    using Handle = YRPriorityNotificationCenter::ObserverHandle;

    // The function is called for every incoming message with that id, with its reader. An
    // exception leaving it is logged by the error handler and goes no further.
    Handle Bind(int messageId, Observer fn);
    // The binding first, the message id second (the reverse of Bind).
    void UnBind(Handle fn, int messageId);
};
