#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "DevOptions.h"
#include "RoleStore.h"

namespace devserver {

// What a bridge authentication grants: the game server accepts C2G_User_Auth only with the
// identity, name, time stamp and sign that the bridge handed out.
struct Grant {
    std::string account;
    std::string identityId;
    int64_t tstamp = 0;
};

struct ServerEntry {
    int id;
    std::string name;
    int state;  // 0 stopped, -1/0/1 maintenance, 2 good, other busy
    int orders;
    bool recommended;
    bool isNew;
};

// Everything both services share. Thread-safe.
class DevState {
  public:
    explicit DevState(Options o) : options(std::move(o)) {}

    const Options options;
    RoleStore roles;
    int httpPort = 0, tcpPort = 0;
    int refusingPort = -1;  // --refuse: a port that refuses connections

    std::vector<ServerEntry> servers() const;
    std::optional<ServerEntry> server(int id) const;

    // A new random sign for this account (64 hex digits).
    std::string grant(const std::string& account, const std::string& identityId, int64_t tstamp);
    std::optional<Grant> grantOf(const std::string& sign) const;

    // Stand-in SDK tokens, accepted by the bridge in place of the account sign.
    std::string sdkToken(const std::string& account);
    bool sdkTokenValid(const std::string& account, const std::string& token) const;

    // Whether the faults apply to this request of the endpoint (counted per endpoint; the game
    // server counts its connections under "game").
    bool faultApplies(const std::string& endpoint);

    void recordStatistic(nlohmann::json record);
    nlohmann::json statistics() const;

    // The client information messages (C2G_CharacterMiscInfo) as read, oldest first.
    void recordClientInfo(nlohmann::json record);
    nlohmann::json clientInfos() const;

  private:
    mutable std::mutex mu_;
    std::map<std::string, Grant> grants_;
    std::map<std::string, std::string> sdkTokens_;  // token -> account
    std::map<std::string, int> faultCounts_;
    nlohmann::json statistics_ = nlohmann::json::array();
    nlohmann::json clientInfos_ = nlohmann::json::array();
};

std::string randomHex(size_t bytes);
int64_t nowMillis();

}  // namespace devserver
