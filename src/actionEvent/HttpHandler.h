#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/gameevent/ActionEventHandler.h"

// The tags of HTTP requests. A tag travels with its request and comes back with the reply,
// which is routed by it; tags never leave the client.
struct eHttpReqTag {
    static constexpr const char* ServerListTag = "ServerList";
    static constexpr const char* BridgeAuthTag = "BridgeAuth";
    static constexpr const char* ResUpdateSilentTag = "ResUpdateSilent";
    static constexpr const char* ResUpdateTag = "ResUpdateTag";
    static constexpr const char* ExtendVersion = "ExtendVersion";
    static constexpr const char* Notify = "notify";
    static constexpr const char* NotifyContent = "notifyContent";
    static constexpr const char* ErrorLogUpload = "ErrorLogUpload";
    static constexpr const char* ExchangeCode = "ExchangeCode";
    // The install statistic's own tag: its reply is read by nobody (it used to share "notify"
    // and land in the notice handler).
    static constexpr const char* InstallStatistics = "InstallStatistics";
};

// Bare tags of the main game's requests and of the step statistics.
inline constexpr const char* kGetOrderTag = "getOrder";
inline constexpr const char* kSetIosPayTag = "setIosPay";
inline constexpr const char* kNoTag = "noTag";

// The dispatcher of HTTP replies: one table from tag (exact, case-sensitive) to handler, for the
// whole run. The owners of requests register their handlers with setRoute, before or after the
// dispatcher is made (the login manager for "ServerList" and "BridgeAuth", the notice manager
// for "notify" and "notifyContent", the resource side for the three update tags, hiding the
// loading spinner first, the bridge to the main game for "ExchangeCode" and "getOrder", which
// must check that the main game's manager exists). A known tag whose owner has not registered
// is logged and dropped, any other tag only logged. The dispatcher reads neither status nor
// body. It binds no game message.
class HttpHandler : public ActionEventHandler {
  public:
    using Handler =
        std::function<void(int status, const std::string& tag, const std::string& body)>;

    // Registers httpCallback as the native HTTP tool's one reply callback.
    HttpHandler();
    // Registers through `install` instead (tests); install(nullptr) is called on destruction.
    explicit HttpHandler(
        std::function<void(std::function<void(int, const std::string&, const std::string&)>)>
            install);
    ~HttpHandler();
    HttpHandler(const HttpHandler&) = delete;
    HttpHandler& operator=(const HttpHandler&) = delete;

    // One reply: the log line "[http]  state=  <status>  tag=  <tag>", then its route.
    void httpCallback(int status, const std::string& tag, const std::string& body);

    // Sets (or, with an empty handler, unsets) the handler of a tag. A tag of its own that an
    // owner added goes away when unset; the tags above stay known.
    static void setRoute(std::string_view tag, Handler handler);
    static bool hasRoute(std::string_view tag);
    // The tags the table knows (the fixed ones and those set now).
    static size_t routeCount();
    // Tests: every tag back to no handler.
    static void clearRoutes();

  private:
    struct Route {
        std::string tag;
        Handler handler;     // empty: the owner has not registered yet
        bool silent;         // replies nobody reads (no handler is expected)
        bool added = false;  // an owner's own tag, not one of the fixed ones
    };
    static std::vector<Route>& routes();
    static Route* find(std::string_view tag);

    std::function<void(std::function<void(int, const std::string&, const std::string&)>)> install_;
};
