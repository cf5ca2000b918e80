// The default sending of the role requests through the native TCP service.
#include "platform/native/YRGameSimulator.h"
#include "src/object/manager/RoleRequests.h"

// The simulator is fetched at each send, not when the object is built.
RoleRequests::RoleRequests()
    : send_([](const BinaryWriter& w) { return YRGameSimulator::sharedGameSimulator()->send(w); }) {}

#include "platform/engine/Log.h"
#include "platform/native/YRDeviceInfo.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"

std::optional<ClientInfo> collectClientInfo(const ClientInfoSources& src) {
    const auto* cfg = YRGameConfig::getInstance();
    const std::string& platform = cfg->getPlatform();
    // Tested before any device or configuration value is collected, so a refused call costs almost
    // nothing.
    if (!src.heroExists || platform == "win32") return std::nullopt;
    ClientInfo i;
    i.serverId = src.serverId;
    i.appKey = cfg->getAppKey();
    i.platform = platform == "android" ? 2 : 1;
    i.clientVersion = YRGameHelper::getClientVersion();
    std::optional<std::string> channel;
    // The channel stays unset both when no lookup function is given and when the lookup finds
    // nothing; both are logged. An empty text returned by the lookup is sent without a log line.
    if (src.channelId) channel = src.channelId(cfg->getQDCode1Text(), platform);
    if (!channel) yr::log("sendUserInfo: no channel id from the main game's channel table, sent as \"\"");
    i.channelId = channel.value_or("");
    i.uuid = YRDeviceInfo::getUUid();
    i.carrier = YRDeviceInfo::getCarrier();
    i.model = YRDeviceInfo::getModel();
    // Whatever is not wifi is reported as "3G", having no connection included.
    i.network = YRGameHelper::getCurrentNetWork() == YRGameHelper::kWifi ? "wifi" : "3G";
    i.frameWidth = src.frameWidth;
    i.frameHeight = src.frameHeight;
    i.openId = src.userId.isNil() ? "" : src.userId.toString();
    return i;
}
