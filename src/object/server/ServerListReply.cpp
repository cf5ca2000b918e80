#include "src/object/server/ServerListReply.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/engine/Log.h"

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// One value into a compact field; texts are appended to the reply's text buffer.
ServerField toField(const element& e, std::string& texts) {
    ServerField f;
    switch (e.type()) {
        case element_type::INT64: f.kind = ServerField::Int, f.i = e.get_int64().value_unsafe(); break;
        case element_type::UINT64: {
            uint64_t u = e.get_uint64().value_unsafe();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                f.kind = ServerField::Int, f.i = static_cast<int64_t>(u);
            else
                f.kind = ServerField::Real, f.d = static_cast<double>(u);
            break;
        }
        case element_type::DOUBLE: f.kind = ServerField::Real, f.d = e.get_double().value_unsafe(); break;
        case element_type::STRING: {
            std::string_view t = e.get_string().value_unsafe();
            f.kind = ServerField::Text;
            f.off = texts.size();
            f.len = static_cast<uint32_t>(t.size());
            texts.append(t);
            break;
        }
        case element_type::BOOL: f.kind = ServerField::Bool, f.b = e.get_bool().value_unsafe(); break;
        default: break;  // null, arrays and objects carry nothing we read
    }
    return f;
}

void refuseUrl(std::string_view key) {
    yr::log("ServerMgr: " + std::string(key) + " refused, not an http(s) address");
}

ServerField urlField(const element& e, std::string_view key, std::string& texts) {
    std::string_view t;
    if (!e.get(t) && isHttpUrl(t)) return toField(e, texts);
    refuseUrl(key);
    return {};
}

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
        default: return yr::Value();
    }
}

yr::Value urlValue(const element& e, std::string_view key) {
    std::string_view t;
    if (!e.get(t) && isHttpUrl(t)) return yr::Value(t);
    refuseUrl(key);
    return yr::Value();
}

// One entry's keys; unknown keys are ignored.
void readEntry(const simdjson::dom::object& obj, ServerObject::Fields& f, std::string& texts) {
    auto set = [&](ServerKey k, const element& v) { f[static_cast<size_t>(k)] = toField(v, texts); };
    auto url = [&](ServerKey k, const element& v, std::string_view name) {
        f[static_cast<size_t>(k)] = urlField(v, name, texts);
    };
    for (auto field : obj) {
        std::string_view k = field.key;
        const element& v = field.value;
        switch (k.size() ? k[0] : 0) {
            case 'c':
                if (k == "clientVer") set(ServerKey::clientVer, v);
                else if (k == "clientMiniVer") set(ServerKey::clientMiniVer, v);
                else if (k == "currentResourceVer") set(ServerKey::currentResourceVer, v);
                else if (k == "currentMainVer") set(ServerKey::currentMainVer, v);
                else if (k == "clientUpdateUrl") url(ServerKey::clientUpdateUrl, v, k);
                break;
            case 'i':
                if (k == "id") set(ServerKey::id, v);
                else if (k == "ip") set(ServerKey::ip, v);
                else if (k == "isRecommend") set(ServerKey::isRecommend, v);
                else if (k == "iosVer") set(ServerKey::iosVer, v);
                else if (k == "iosMiniVer") set(ServerKey::iosMiniVer, v);
                else if (k == "iosUpdateUrl") url(ServerKey::iosUpdateUrl, v, k);
                break;
            case 'n':
                if (k == "name") set(ServerKey::name, v);
                break;
            case 'o':
                if (k == "orders") set(ServerKey::orders, v);
                break;
            case 'p':
                if (k == "port") set(ServerKey::port, v);
                break;
            case 's':
                if (k == "state") set(ServerKey::state, v);
                else if (k == "sign") set(ServerKey::sign, v);
                else if (k == "startTime") set(ServerKey::startTime, v);
                else if (k == "servicesUrl") url(ServerKey::servicesUrl, v, k);
                break;
            default: break;
        }
    }
}

bool isNumberZero(const ServerField& f) {
    return (f.kind == ServerField::Int && f.i == 0) || (f.kind == ServerField::Real && f.d == 0);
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
    if (!body.empty()) std::memcpy(impl_->buffer.data(), body.data(), body.size());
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

    // Every server of the reply lives in one block with the reply's texts; the list hands out
    // handles that keep the block alive.
    struct Block {
        std::string texts;
        std::vector<ServerObject> servers;
    };
    auto block = std::make_shared<Block>();
    std::string* texts = &block->texts;
    texts->reserve(body.size() / 4);
    std::vector<ServerObject::Fields> entries;
    size_t skipped = 0;
    auto take = [&](const element& e) {
        simdjson::dom::object obj;
        if (e.get(obj)) {
            ++skipped;
            return;
        }
        ServerObject::Fields f{};
        readEntry(obj, f, *texts);
        if (!whitelist && isNumberZero(f[static_cast<size_t>(ServerKey::state)])) return;
        entries.push_back(f);
    };
    if (list.is_array()) {
        simdjson::dom::array arr = list;
        entries.reserve(arr.size());
        for (element e : arr) take(e);
    } else {
        for (auto field : simdjson::dom::object(list)) take(field.value);
    }
    if (skipped)
        yr::log("ServerMgr: " + std::to_string(skipped) + " server entries are no object, skipped");

    // Greatest orders first; ties keep the reply's order; no numeric orders: last.
    struct Key {
        bool numeric;
        double orders;
        uint32_t index;
    };
    std::vector<Key> order;
    order.reserve(entries.size());
    size_t unordered = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ServerField& o = entries[i][static_cast<size_t>(ServerKey::orders)];
        const bool numeric = o.kind == ServerField::Int || o.kind == ServerField::Real;
        unordered += !numeric;
        order.push_back({numeric, o.kind == ServerField::Int ? static_cast<double>(o.i) : o.d,
                         static_cast<uint32_t>(i)});
    }
    if (unordered)
        yr::log("ServerMgr: " + std::to_string(unordered) +
                " server entries without a numeric orders are listed last");
    std::stable_sort(order.begin(), order.end(), [](const Key& a, const Key& b) {
        if (a.numeric != b.numeric) return a.numeric;
        return a.numeric && a.orders > b.orders;
    });

    block->servers.reserve(entries.size());
    reply.servers.reserve(entries.size());
    int64_t n = static_cast<int64_t>(entries.size());
    for (const Key& k : order) {
        ServerField& show = entries[k.index][static_cast<size_t>(ServerKey::showOrders)];
        show.kind = ServerField::Int;
        show.i = n--;
        block->servers.emplace_back(entries[k.index], texts);
        std::shared_ptr<ServerObject> handle(block, &block->servers.back());
        if (handle->isRecommended()) reply.recommended.push_back(handle);
        reply.servers.push_back(std::move(handle));
    }
    return {std::move(reply), {}};
}
