/*
 * Keeps one process-wide table of reply routes and sends each HTTP reply to the handler registered
 * for its tag. The constructor passes a callback to the installer and the destructor withdraws it,
 * while the table itself outlives any dispatcher.
 */
#include "src/actionEvent/HttpHandler.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "src/common/XDebug.h"

std::vector<HttpHandler::Route>& HttpHandler::routes() {
    // Created on first use, so an owner can register a handler even during static initialisation.
    static std::vector<Route> table = {
        {eHttpReqTag::ServerListTag, nullptr, false},
        {eHttpReqTag::BridgeAuthTag, nullptr, false},
        {eHttpReqTag::ResUpdateTag, nullptr, false},
        {eHttpReqTag::ResUpdateSilentTag, nullptr, false},
        {eHttpReqTag::ExtendVersion, nullptr, false},
        {eHttpReqTag::Notify, nullptr, false},
        {eHttpReqTag::NotifyContent, nullptr, false},
        {eHttpReqTag::ErrorLogUpload, nullptr, true},
        {eHttpReqTag::InstallStatistics, nullptr, true},
        {eHttpReqTag::ExchangeCode, nullptr, false},  // the main game's exchange-code manager
        {kGetOrderTag, nullptr, false},               // the main game's recharge manager
        {kSetIosPayTag, nullptr, true},
    };
    return table;
}

HttpHandler::HttpHandler(
    std::function<void(std::function<void(int, const std::string&, const std::string&)>)> install)
    : install_(std::move(install)) {
    if (install_)
        install_([this](int status, const std::string& tag, const std::string& body) {
            httpCallback(status, tag, body);
        });
}

HttpHandler::~HttpHandler() {
    // The installed callback captures this object, so it has to be withdrawn before the object
    // goes away.
    if (install_) install_(nullptr);
}

// The pointer leads into the vector and stops being valid when setRoute or clearRoutes adds or
// erases a row.
HttpHandler::Route* HttpHandler::find(std::string_view tag) {
    for (auto& r : routes())
        if (r.tag == tag) return &r;
    return nullptr;
}

void HttpHandler::setRoute(std::string_view tag, Handler handler) {
    auto& table = routes();
    auto it =
        std::find_if(table.begin(), table.end(), [&](const Route& r) { return r.tag == tag; });
    if (it == table.end()) {
        // Unsetting an unknown tag does nothing. The final true marks the row as added, which lets
        // a later unset erase it.
        if (handler) table.push_back({std::string(tag), std::move(handler), false, true});
    } else if (!handler && it->added) {
        table.erase(it);
    } else {
        it->handler = std::move(handler);
    }
}

size_t HttpHandler::routeCount() {
    return routes().size();
}

void HttpHandler::clearRoutes() {
    auto& table = routes();
    std::erase_if(table, [](const Route& r) { return r.added; });
    for (auto& r : table) r.handler = nullptr;
}

bool HttpHandler::hasRoute(std::string_view tag) {
    const Route* r = find(tag);
    return r && r->handler;
}

void HttpHandler::httpCallback(int status, const std::string& tag, const std::string& body) {
    XDEBUG("http", "state=", status, "tag=", tag);
    Route* r = find(tag);
    // Silent tags end here even if a handler has been set for them.
    if (!r || r->silent) return;
    if (!r->handler) {
        yr::log("[http] no handler for tag " + tag + ", reply dropped");
        return;
    }
    // The copy also keeps the running function alive if setRoute erases its row.
    Handler h = r->handler;  // the handler may replace its own route
    h(status, tag, body);
}
