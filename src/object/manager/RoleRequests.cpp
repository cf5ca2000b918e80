/*
 * Builds the login's messages to the game server and hands them to the send function. Each write
 * method starts a BinaryWriter with its message code and appends the fields in wire order,
 * returning nothing when a text is refused. sendOr turns that into a log line and false, so a
 * partly written message never reaches send_.
 */
#include "src/object/manager/RoleRequests.h"

#include "platform/engine/Log.h"
#include "src/actionEvent/ActionEvents.h"

namespace {

std::string textOf(const yr::Value& v) { return v.isNil() ? std::string() : v.toString(); }

// Writes every text; false when one is too long (the writer is then dropped whole).
template <class... T>
bool writeTexts(BinaryWriter& w, const T&... texts) {
    // The fold writes from left to right and stops at the first text that fails, so the argument
    // order is the wire order.
    return (w.WriteString(texts) && ...);
}

}  // namespace

std::optional<BinaryWriter> RoleRequests::writeUserAuth(const GameServerAuthData& a) {
    BinaryWriter w(ActionEvents::C2G_User_Auth);
    if (!writeTexts(w, a.identityId, a.userName)) return std::nullopt;
    // The timestamp stands between the texts on the wire, which is why they are written in two
    // groups.
    w.WriteLLong(a.tstamp);
    if (!writeTexts(w, a.sign, a.uuid)) return std::nullopt;
    w.WriteInt(a.qdCode1);
    w.WriteInt(a.qdCode2);
    return w;
}

BinaryWriter RoleRequests::writeCharactorGet() { return BinaryWriter(ActionEvents::C2G_Charactor_Get); }

std::optional<BinaryWriter> RoleRequests::writeCharactorLogin(const yr::Value& roleId, int width,
                                                              int height) {
    BinaryWriter w(ActionEvents::C2G_Charactor_Login);
    if (!w.WriteString(textOf(roleId))) return std::nullopt;
    w.WriteShort(width);
    w.WriteShort(height);
    return w;
}

std::optional<BinaryWriter> RoleRequests::writeCharactoCreate(int profession, int gender,
                                                              const yr::Value& name) {
    BinaryWriter w(ActionEvents::C2G_Charactor_Reg);
    // Both values are ints, so exchanging these two lines would compile and silently swap gender
    // and profession for the reader.
    w.WriteChar(gender);
    w.WriteChar(profession);
    if (!w.WriteString(textOf(name))) return std::nullopt;
    return w;
}

std::optional<BinaryWriter> RoleRequests::writeCharactoRemoveRole(const yr::Value& roleId) {
    BinaryWriter w(ActionEvents::C2G_Character_Delete);
    if (!StreamDataAdapter::WriteStr(w, textOf(roleId))) return std::nullopt;
    return w;
}

std::optional<BinaryWriter> RoleRequests::writeCharacterMiscInfo(const ClientInfo& i) {
    BinaryWriter w(ActionEvents::C2G_CharacterMiscInfo);
    if (!writeTexts(w, i.serverId, i.appKey)) return std::nullopt;
    w.WriteInt(i.platform);
    if (!writeTexts(w, i.clientVersion, i.channelId, i.uuid, i.carrier, i.model, i.network))
        return std::nullopt;
    w.WriteShort(i.frameWidth);
    w.WriteShort(i.frameHeight);
    if (!w.WriteString(i.openId)) return std::nullopt;
    return w;
}

// An empty send_ gives false rather than the exception std::function throws when called empty.
bool RoleRequests::sendOr(std::optional<BinaryWriter> w, const char* name) {
    if (!w) {
        yr::log(std::string("RoleRequests: ") + name + " not sent, a text is over 65535 bytes");
        return false;
    }
    return send_ && send_(*w);
}
