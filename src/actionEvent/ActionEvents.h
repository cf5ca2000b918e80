#pragma once
// The game message ids by name (ActionEvents::G2C_Result, ...) and the segment constants
// (User_Message_Begin, ...), from the table shared with the development server.
#include "protocol/MessageIds.h"

using ActionEvents = protocol::ActionEvents;

#define YR_MESSAGE_SEGMENT(beginName, first, endName, last) \
    using protocol::beginName;                              \
    using protocol::endName;
#define YR_MESSAGE_OPEN_SEGMENT(beginName, first) using protocol::beginName;
#include "protocol/MessageSegments.def"
#undef YR_MESSAGE_SEGMENT
#undef YR_MESSAGE_OPEN_SEGMENT
