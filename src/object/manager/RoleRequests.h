#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Value.h"
#include "platform/native/BinaryStream.h"

// What the user authentication carries: the bridge reply with decoded names, the device id and
// the channel codes. sign and tstamp are never logged.
struct GameServerAuthData {
    std::string identityId;
    std::string userName;  // URL-decoded account name
    int64_t tstamp = 0;
    std::string sign;
    std::string uuid;
    int32_t qdCode1 = 0;
    int32_t qdCode2 = 0;
};

// The client info message (C2G_CharacterMiscInfo), twelve fields in wire order.
struct ClientInfo {
    std::string serverId;
    std::string appKey;
    int platform = 1;  // 2 on android, else 1
    std::string clientVersion;
    std::string channelId;
    std::string uuid;
    std::string carrier;
    std::string model;
    std::string network;  // "wifi" or "3G"
    int frameWidth = 0;   // window frame in pixels
    int frameHeight = 0;
    std::string openId;  // the bridge reply's userId, "" without one
};

// Where the client info comes from besides the device and the build configuration.
struct ClientInfoSources {
    bool heroExists = false;  // the main game's world holds a hero
    // The main game's channel table (getChannelId for channel code 1 and the platform); empty
    // when that module is not loaded.
    std::function<std::optional<std::string>(const std::string& qdCode1, const std::string& platform)>
        channelId;
    std::string serverId;  // the selected server's id as text
    yr::Value userId;      // the bridge reply's userId, nil without one
    int frameWidth = 0;
    int frameHeight = 0;
};

// The client info to send: nothing without a hero or on the desktop build ("win32"). Without
// the main game's channel table the channel id is "" (a log line), never a failure.
std::optional<ClientInfo> collectClientInfo(const ClientInfoSources& src);

// The login's messages to the game server, each written field by field and sent at once. A
// number given where a text goes is written as its decimal text. A text over 65535 bytes
// cannot be written: the message is refused whole (false, a log line), never cut.
class RoleRequests {
public:
    using Send = std::function<bool(const BinaryWriter&)>;
    RoleRequests();  // sends through YRGameSimulator
    explicit RoleRequests(Send send) : send_(std::move(send)) {}

    static std::optional<BinaryWriter> writeUserAuth(const GameServerAuthData& a);
    static BinaryWriter writeCharactorGet();
    static std::optional<BinaryWriter> writeCharactorLogin(const yr::Value& roleId, int width,
                                                           int height);
    // Arguments profession, gender, name; written gender first.
    static std::optional<BinaryWriter> writeCharactoCreate(int profession, int gender,
                                                           const yr::Value& name);
    static std::optional<BinaryWriter> writeCharactoRemoveRole(const yr::Value& roleId);
    static std::optional<BinaryWriter> writeCharacterMiscInfo(const ClientInfo& info);

    bool requestUserAuth(const GameServerAuthData& a) { return sendOr(writeUserAuth(a), "C2G_User_Auth"); }
    bool requestCharactorGet() { return send_ && send_(writeCharactorGet()); }
    bool requestCharactorLogin(const yr::Value& roleId, int width, int height) {
        return sendOr(writeCharactorLogin(roleId, width, height), "C2G_Charactor_Login");
    }
    bool requestCharactoCreate(int profession, int gender, const yr::Value& name) {
        return sendOr(writeCharactoCreate(profession, gender, name), "C2G_Charactor_Reg");
    }
    bool requestCharactoRemoveRole(const yr::Value& roleId) {
        return sendOr(writeCharactoRemoveRole(roleId), "C2G_Character_Delete");
    }
    bool sendClientInfo(const ClientInfo& info) {
        return sendOr(writeCharacterMiscInfo(info), "C2G_CharacterMiscInfo");
    }
    // The client info message after entering the game; false when nothing is sent.
    bool sendUserInfo(const ClientInfoSources& src) {
        auto info = collectClientInfo(src);
        return info && sendClientInfo(*info);
    }

private:
    bool sendOr(std::optional<BinaryWriter> w, const char* name);
    Send send_;
};
