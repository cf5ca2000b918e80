#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/object/server/ServerObject.h"

// What the server manager takes of a server-list reply.
struct ServerListReply {
    // The listed servers in display order (greatest orders first, ties in reply order, entries
    // without a numeric orders last), showOrders set.
    std::vector<std::shared_ptr<ServerObject>> servers;
    // The recommended ones among them (isRecommend the number 1), in the same order.
    std::vector<std::shared_ptr<ServerObject>> recommended;
    // Top-level values, nil when the reply lacks the key. Addresses that are not http(s) are
    // refused (nil, with a log line).
    yr::Value resourceCheckUrl, rechargeChannelUrl, gameNoticeUrl, gameNoticeListUrl, servicesUrl;
    yr::Value testVersion, testStaticUrl, sdkVersion, iosSdkVersion, groupId;
};

struct ServerListParse {
    std::optional<ServerListReply> reply;
    std::string error;  // why the reply was refused
};

// Decodes server-list replies. Keeps its decoding buffers between calls.
class ServerListParser {
  public:
    ServerListParser();
    ~ServerListParser();
    ServerListParser(const ServerListParser&) = delete;
    ServerListParser& operator=(const ServerListParser&) = delete;

    // Refuses a body that does not decode, is no object, or whose serversList is neither an
    // array nor an object (whose member values are then the entries, in document order).
    // Without the whitelist, entries whose state is the number 0 are not listed. Entries that
    // are no object are skipped with a log line. Each listed server's table holds its entry's
    // values as given (lists and objects included), its addresses only when they are http(s).
    ServerListParse parse(std::string_view body, bool whitelist);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// True for a text that starts with "http://" or "https://" (scheme in any case).
bool isHttpUrl(std::string_view text);
