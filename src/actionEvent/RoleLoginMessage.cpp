#include "src/actionEvent/RoleLoginMessage.h"

#include "src/utils/PropertyDictionary.h"
#include "src/utils/PropertyDictionaryReader.h"

RoleLoginParse parseRoleLoginHead(iBinaryReader& r) {
    RoleLoginParse out;
    RoleLoginHead h;
    h.heroId = yr::Value(r.ReadString());
    r.ReadShort();  // property length, not used
    if (r.failed()) {
        out.error = "message too short";
        return out;
    }
    auto block = getPropertyTable(r);
    if (!block.ok() || !block.table) {
        out.error = block.message.empty() ? "bad property block" : block.message;
        return out;
    }
    h.props = std::move(*block.table);
    h.cellX = PropertyDictionary::get_positionX(h.props);
    h.cellY = PropertyDictionary::get_positionY(h.props);
    h.sceneId = PropertyDictionary::get_sceneRefId(h.props);
    out.head = std::move(h);
    return out;
}
