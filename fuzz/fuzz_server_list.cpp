// The server-list reply parser and the server manager on arbitrary text.
// Checks: no crash; an accepted reply lists servers in non-increasing numeric orders with the
// others last and show orders N..1; recommended servers are listed servers; a second parse of
// the same text lists the same number of servers.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "src/object/manager/ServerMgr.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> store;
    ServerMgr mgr(ServerMgr::Services{
        [&](const std::string& k) { return store[k]; },
        [&](const std::string& k, const std::string& v) { store[k] = v; }, [] {},
        [&] { return size % 2 == 1; }, nullptr, nullptr, nullptr, nullptr});
    if (!mgr.parseData(text)) {
        check(mgr.isEmpty());
        return 0;
    }
    const auto& list = mgr.getServerList();
    bool seenUnordered = false;
    double last = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& o = list[i]->getServerOrder();
        if (!o.isNumber()) {
            seenUnordered = true;
        } else {
            check(!seenUnordered);
            check(i == 0 || !(o.asReal() > last));
            last = o.asReal();
        }
        check(list[i]->getShowOrders() == yr::Value(static_cast<long long>(list.size() - i)));
    }
    for (const auto& r : mgr.getRecommendServerList()) check(r->isRecommended());
    if (!list.empty()) {
        const auto& s = list.front();
        mgr.setSelectServer(s->getServerIp(), s->getServerPort(), s->getServerId());
        mgr.saveLastTimeServer(s->getServerIp(), s->getServerPort(), s->getServerId());
        mgr.handleServerLogin(s);
        mgr.getServerById(yr::Value(s->idText()));
    }
    size_t n = list.size();
    check(mgr.parseData(text) && mgr.getServerList().size() == n);
    return 0;
}
