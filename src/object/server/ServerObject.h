#pragma once
#include <string>

#include "platform/engine/Value.h"
#include "src/common/BaseObj.h"

// The keys of one server entry of the server-list reply, as decoded: nil for a key the entry
// lacks; numbers, texts and flags as they came (a state given as the text "0" stays a text).
struct ServerEntry {
    yr::Value id, name, ip, port, state, orders, sign, isRecommend;
    yr::Value clientVer, clientMiniVer, iosVer, iosMiniVer, startTime, servicesUrl;
    yr::Value currentResourceVer, currentMainVer, clientUpdateUrl, iosUpdateUrl;
    yr::Value showOrders;  // written by the sort: N for the first listed server down to 1
};

// One game server of the server list. Getters give the entry's value, nil when it is absent,
// except the four client versions ("0.0.0.0") and getServerBNewServer (false). The entry is
// kept typed (thousands of servers decode in a few milliseconds); the base's property table
// is not used.
class ServerObject : public BaseObj {
public:
    explicit ServerObject(ServerEntry entry) : e_(std::move(entry)) {}

    const yr::Value& getServerId() const { return e_.id; }
    const yr::Value& getServerName() const { return e_.name; }
    const yr::Value& getServerIp() const { return e_.ip; }
    const yr::Value& getServerPort() const { return e_.port; }
    const yr::Value& getServerState() const { return e_.state; }
    const yr::Value& getServerOrder() const { return e_.orders; }
    bool getServerBNewServer() const { return e_.sign.isNumber() && e_.sign.asReal() == 2; }
    const yr::Value& getServerRecommend() const { return e_.isRecommend; }
    yr::Value getAndroidVer() const { return versionOr(e_.clientVer); }
    yr::Value getAndroidMiniVer() const { return versionOr(e_.clientMiniVer); }
    yr::Value getIosVer() const { return versionOr(e_.iosVer); }
    yr::Value getIosMiniVer() const { return versionOr(e_.iosMiniVer); }
    const yr::Value& getStartTime() const { return e_.startTime; }
    const yr::Value& getServicesUrl() const { return e_.servicesUrl; }
    const yr::Value& getCurrentResourceVer() const { return e_.currentResourceVer; }
    const yr::Value& getCurrentMainVer() const { return e_.currentMainVer; }
    const yr::Value& getClientUpdateUrl() const { return e_.clientUpdateUrl; }
    const yr::Value& getIosClentUpdateUrl() const { return e_.iosUpdateUrl; }
    const yr::Value& getShowOrders() const { return e_.showOrders; }

    // The id in text form (a whole number 12 as "12"), "" when absent.
    std::string idText() const { return textOf(e_.id); }
    // The port in text form, "" when absent.
    std::string portText() const { return textOf(e_.port); }
    // Recommended: isRecommend is the number 1 (the text "1" is not).
    bool isRecommended() const { return e_.isRecommend.isNumber() && e_.isRecommend.asReal() == 1; }

    const ServerEntry& entry() const { return e_; }

    static std::string textOf(const yr::Value& v) { return v.isNil() ? std::string() : v.toString(); }

private:
    static yr::Value versionOr(const yr::Value& v) { return v.isNil() ? yr::Value("0.0.0.0") : v; }
    ServerEntry e_;
};
