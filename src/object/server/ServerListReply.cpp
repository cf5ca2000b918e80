#include "src/object/server/ServerListReply.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/engine/Log.h"

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

yr::Value toValue(const element& e) {
    switch (e.type()) {
        case element_type::INT64: return yr::Value(static_cast<long long>(int64_t(e)));
        case element_type::UINT64: {
            uint64_t u = e;
            if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return yr::Value(static_cast<long long>(u));
            return yr::Value(static_cast<double>(u));
        }
        case element_type::DOUBLE: return yr::Value(double(e));
        case element_type::STRING: return yr::Value(std::string_view(e));
        case element_type::BOOL: return yr::Value(bool(e));
        default: return yr::Value();  // null, arrays and objects carry nothing we read
    }
}

yr::Value urlValue(const element& e, std::string_view key) {
    yr::Value v = toValue(e);
    if (v.isString() && isHttpUrl(v.asString())) return v;
    yr::log("ServerMgr: " + std::string(key) + " refused, not an http(s) address");
    return yr::Value();
}

// One entry's keys; unknown keys are ignored.
void readEntry(const simdjson::dom::object& obj, ServerEntry& s) {
    for (auto field : obj) {
        std::string_view k = field.key;
        const element& v = field.value;
        switch (k.size() ? k[0] : 0) {
            case 'c':
                if (k == "clientVer") s.clientVer = toValue(v);
                else if (k == "clientMiniVer") s.clientMiniVer = toValue(v);
                else if (k == "currentResourceVer") s.currentResourceVer = toValue(v);
                else if (k == "currentMainVer") s.currentMainVer = toValue(v);
                else if (k == "clientUpdateUrl") s.clientUpdateUrl = urlValue(v, k);
                break;
            case 'i':
                if (k == "id") s.id = toValue(v);
                else if (k == "ip") s.ip = toValue(v);
                else if (k == "isRecommend") s.isRecommend = toValue(v);
                else if (k == "iosVer") s.iosVer = toValue(v);
                else if (k == "iosMiniVer") s.iosMiniVer = toValue(v);
                else if (k == "iosUpdateUrl") s.iosUpdateUrl = urlValue(v, k);
                break;
            case 'n':
                if (k == "name") s.name = toValue(v);
                break;
            case 'o':
                if (k == "orders") s.orders = toValue(v);
                break;
            case 'p':
                if (k == "port") s.port = toValue(v);
                break;
            case 's':
                if (k == "state") s.state = toValue(v);
                else if (k == "sign") s.sign = toValue(v);
                else if (k == "startTime") s.startTime = toValue(v);
                else if (k == "servicesUrl") s.servicesUrl = urlValue(v, k);
                break;
            default: break;
        }
    }
}

}  // namespace

bool isHttpUrl(std::string_view t) {
    auto startsNoCase = [&](std::string_view p) {
        if (t.size() < p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(t[i])) != p[i]) return false;
        return true;
    };
    return startsNoCase("http://") || startsNoCase("https://");
}

struct ServerListParser::Impl {
    simdjson::dom::parser parser;
    simdjson::padded_string buffer;
};

ServerListParser::ServerListParser() : impl_(std::make_unique<Impl>()) {}
ServerListParser::~ServerListParser() = default;

ServerListParse ServerListParser::parse(std::string_view body, bool whitelist) {
    if (impl_->buffer.size() < body.size() || impl_->buffer.size() > 4 * body.size() + 4096)
        impl_->buffer = simdjson::padded_string(body.size());
    std::memcpy(impl_->buffer.data(), body.data(), body.size());
    element root;
    if (auto err = impl_->parser.parse(impl_->buffer.data(), body.size(), false).get(root))
        return {std::nullopt, std::string("server list does not decode: ") +
                                  simdjson::error_message(err)};
    simdjson::dom::object top;
    if (root.get(top)) return {std::nullopt, "server list is no object"};

    ServerListReply reply;
    element list;
    bool haveList = false;
    for (auto field : top) {
        std::string_view k = field.key;
        const element& v = field.value;
        if (k == "serversList") list = v, haveList = true;
        else if (k == "resourceCheckUrl") reply.resourceCheckUrl = urlValue(v, k);
        else if (k == "rechargeChannelUrl") reply.rechargeChannelUrl = urlValue(v, k);
        else if (k == "gameNoticeUrl") reply.gameNoticeUrl = urlValue(v, k);
        else if (k == "gameNoticeListUrl") reply.gameNoticeListUrl = urlValue(v, k);
        else if (k == "servicesUrl") reply.servicesUrl = urlValue(v, k);
        else if (k == "testVersion") reply.testVersion = toValue(v);
        else if (k == "backupStaticServerAddr") reply.testStaticUrl = urlValue(v, k);
        else if (k == "sdkVersion") reply.sdkVersion = toValue(v);
        else if (k == "iosSdkVersion") reply.iosSdkVersion = toValue(v);
        else if (k == "groupId") reply.groupId = toValue(v);
    }
    if (!haveList || (!list.is_array() && !list.is_object()))
        return {std::nullopt, "server list has no serversList array or object"};

    std::vector<ServerEntry> entries;
    size_t skipped = 0;
    auto take = [&](const element& e) {
        simdjson::dom::object obj;
        if (e.get(obj)) {
            ++skipped;
            return;
        }
        ServerEntry s;
        readEntry(obj, s);
        if (!whitelist && s.state.isNumber() && s.state.asReal() == 0) return;
        entries.push_back(std::move(s));
    };
    if (list.is_array()) {
        simdjson::dom::array arr = list;
        entries.reserve(arr.size());
        for (element e : arr) take(e);
    } else {
        for (auto field : simdjson::dom::object(list)) take(field.value);
    }
    if (skipped) yr::log("ServerMgr: " + std::to_string(skipped) + " server entries are no object, skipped");

    // Greatest orders first; ties keep the reply's order; no numeric orders: last.
    size_t unordered = 0;
    for (const auto& s : entries) unordered += !s.orders.isNumber();
    if (unordered)
        yr::log("ServerMgr: " + std::to_string(unordered) +
                " server entries without a numeric orders are listed last");
    std::stable_sort(entries.begin(), entries.end(), [](const ServerEntry& a, const ServerEntry& b) {
        if (!a.orders.isNumber()) return false;
        if (!b.orders.isNumber()) return true;
        return a.orders.asReal() > b.orders.asReal();
    });
    long long n = static_cast<long long>(entries.size());
    for (auto& s : entries) s.showOrders = yr::Value(n--);
    reply.servers = std::move(entries);
    return {std::move(reply), {}};
}
