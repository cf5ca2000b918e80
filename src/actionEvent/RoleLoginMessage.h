#pragma once
#include <optional>
#include <string>

#include "platform/engine/Value.h"
#include "platform/native/BinaryStream.h"
#include "src/utils/PropertyTable.h"

// The head of a role login message: the hero id (text), a 16-bit property length (not used)
// and the hero's property block, with the scene and cell the property getters give.
struct RoleLoginHead {
    yr::Value heroId;
    PropertyTable props;
    yr::Value cellX, cellY, sceneId;
};

struct RoleLoginParse {
    std::optional<RoleLoginHead> head;
    std::string error;  // why there is no head ("message too short", the block's reason)
};

// Reads the head from the reader's place; the reader then stands after the block. A short
// message or a bad block gives no head.
RoleLoginParse parseRoleLoginHead(iBinaryReader& r);
