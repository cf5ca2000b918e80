#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Value.h"
#include "src/object/server/ServerListReply.h"
#include "src/object/server/ServerObject.h"

// The server list of the login: the listed servers in display order, the recommended ones, the
// reply's service addresses and versions, the selected server, and the recent servers kept in
// the user-default store under Recent_Server ("ip=" a ",port=" p "&" per server) and Recent_Id
// ("serverid=" id "&"), newest first, at most MaxRecentServerCount each.
class ServerMgr {
  public:
    using ServerPtr = std::shared_ptr<ServerObject>;
    static constexpr int MaxRecentServerCount = 4;
    static constexpr int kStepStartEnterGame = 10050;

    // What the manager needs of the rest of the system; the default constructor wires the
    // user-default store, the build configuration and the test marker file. The statistics,
    // notice and connect hooks are set by the managers that own them (through services()).
    struct Services {
        std::function<std::string(const std::string& key)> getString;
        std::function<void(const std::string& key, const std::string& value)> setString;
        std::function<void()> flush;
        // The server whitelist: the marker file "kestanTest.key" in external storage (only when
        // the build enables test markers) or a non-empty "testMode" switch.
        std::function<bool()> whitelistHolds;
        std::function<void(int step)> requestStepStatistics;
        std::function<void(const std::string& serverId)> requireServerNotifyUrlList;
        std::function<void(bool)> setNeedShowMaintainView;
        std::function<void(const yr::Value& ip, const yr::Value& port, const yr::Value& id)>
            connectServer;
    };

    // A server's state read as a number: -1, 0 and 1 are maintenance, 2 is good, any other
    // value (also one that is no number, such as the text "1") is busy. The login and the
    // server pictures share this rule.
    enum class StateKind { Maintenance, Good, Busy };
    static StateKind stateKind(const yr::Value& state);
    // The id of one recent-id entry ("serverid=" id), or nothing for a damaged entry (no "=",
    // or a key other than "serverid").
    static std::optional<std::string> recentEntryId(std::string_view entry);

    ServerMgr();
    explicit ServerMgr(Services services);
    Services& services() { return services_; }

    // Filling and emptying. parseData takes the reply body: false (nothing changed, a log
    // line) when it does not decode, is no object or has no serversList array or object. An
    // accepted reply replaces both lists (a retried request never lists a server twice).
    bool parseData(std::string_view replyBody);
    void clear();

    const std::vector<ServerPtr>& getServerList() const { return serverList_; }
    const std::vector<ServerPtr>& getRecommendServerList() const { return recommendServerList_; }
    bool isEmpty() const { return serverList_.empty(); }

    // Lookups: the first match in list order, or nullptr.
    // The id is a text; a number given as the id matches nothing.
    ServerPtr getServerById(const yr::Value& id) const;
    ServerPtr getServer(std::string_view ip, std::string_view portText) const;
    ServerPtr getServerByShowOrder(const yr::Value& n) const;
    ServerPtr getCanUseServer() const;
    ServerPtr getRecommendLoginServer() const;
    // Selects the first server whose address, port and id equal the values (no conversion
    // between numbers and texts); without a match the selection stays.
    void setSelectServer(const yr::Value& ip, const yr::Value& port, const yr::Value& id);
    ServerPtr getSelectServer() const { return selectServer_; }

    // Reply values: "" before the first reply, nil when the reply lacked the key.
    const yr::Value& getGroupId() const { return groupId_; }
    const yr::Value& getResourceCheckUrl() const { return resourceCheckUrl_; }
    const yr::Value& getRechargeChannelUrl() const { return rechargeChannelUrl_; }
    const yr::Value& getNoticeUrl() const { return gameNoticeUrl_; }
    const yr::Value& getNoticeListUrl() const { return gameNoticeListUrl_; }
    const yr::Value& getServicesUrl() const { return servicesUrl_; }
    const yr::Value& getTestVersion() const { return testVersion_; }
    const yr::Value& getTestStaticUrl() const { return testStaticUrl_; }
    // The SDK version as a number: 0 when the reply lacked it, nothing when it is no number
    // (also the "" before the first reply).
    std::optional<double> getSDKVersion() const { return numberOf(sdkVersion_); }
    std::optional<double> getIosSDKVersion() const { return numberOf(iosSdkVersion_); }

    // Recent servers.
    void saveLastTimeServer(const yr::Value& ip, const yr::Value& port, const yr::Value& id);
    // (ip, port): removes that address from Recent_Server; (id): removes that id from
    // Recent_Id; (): empties both.
    void removeRecentServer(const yr::Value& ipOrId = {}, const yr::Value& port = {});
    std::string getRecentServers() const;
    std::string getRecentId() const;

    // The player chose a server: step statistic, notice request, then maintenance stop or
    // connect. Nothing for no server.
    void handleServerLogin(const ServerPtr& server);
    void login(const ServerPtr& server);

    bool whitelistHolds() const { return services_.whitelistHolds && services_.whitelistHolds(); }

  private:
    static std::optional<double> numberOf(const yr::Value& v);
    void putFirst(const char* key, const std::string& entry);
    void removeEntry(const char* key, const std::string& entry);
    void store(const char* key, const std::string& old, const std::string& text);

    Services services_;
    ServerListParser parser_;
    std::vector<ServerPtr> serverList_;
    std::vector<ServerPtr> recommendServerList_;
    ServerPtr selectServer_;
    yr::Value resourceCheckUrl_{""}, rechargeChannelUrl_{""}, gameNoticeUrl_{""},
        gameNoticeListUrl_{""}, servicesUrl_{""}, testVersion_{""}, testStaticUrl_{""},
        sdkVersion_{""}, iosSdkVersion_{""};
    yr::Value groupId_;
};
