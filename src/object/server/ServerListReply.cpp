#include "src/object/server/ServerListReply.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/engine/Log.h"

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// A JSON value as given: lists and objects keep their members.
yr::Value toValue(const element& e) {
    switch (e.type()) {
        case element_type::INT64:
            return yr::Value(static_cast<long long>(int64_t(e)));
        case element_type::UINT64: {
            uint64_t u = e;
            if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return yr::Value(static_cast<long long>(u));
            return yr::Value(static_cast<double>(u));
        }
        case element_type::DOUBLE:
            return yr::Value(double(e));
        case element_type::STRING:
            return yr::Value(std::string_view(e));
        case element_type::BOOL:
            return yr::Value(bool(e));
        case element_type::ARRAY: {
            yr::Value::List list;
            for (element m : simdjson::dom::array(e)) list.push_back(toValue(m));
            return yr::Value(std::move(list));
        }
        case element_type::OBJECT: {
            yr::Value::Table table;
            for (auto field : simdjson::dom::object(e))
                table.insert_or_assign(std::string(field.key), toValue(field.value));
            return yr::Value(std::move(table));
        }
        default:
            return yr::Value();
    }
}

void refuseUrl(std::string_view key) {
    yr::log("ServerMgr: " + std::string(key) + " refused, not an http(s) address");
}

yr::Value urlValue(const element& e, std::string_view key) {
    std::string_view t;
    if (!e.get(t) && isHttpUrl(t)) return yr::Value(t);
    refuseUrl(key);
    return yr::Value();
}

// The addresses of an entry; any other key is kept as given.
bool isEntryUrlKey(std::string_view k) {
    return k == "clientUpdateUrl" || k == "iosUpdateUrl" || k == "servicesUrl";
}

// One entry as its property table; a refused address or a null is left out (absent).
std::shared_ptr<PropertyTable> readEntry(const simdjson::dom::object& obj) {
    auto table = std::make_shared<PropertyTable>();
    table->reserve(obj.size() + 1);
    for (auto field : obj) {
        std::string_view k = field.key;
        yr::Value v = isEntryUrlKey(k) ? urlValue(field.value, k) : toValue(field.value);
        if (v.isNil())
            table->erase(std::string(k));
        else
            table->insert_or_assign(std::string(k), std::move(v));
    }
    return table;
}

// A member of an entry, by key, when present. A key given twice reads as its last value, as
// the entry's property table keeps it.
bool member(const simdjson::dom::object& obj, std::string_view key, element& out) {
    bool found = false;
    for (auto field : obj)
        if (field.key == key) {
            out = field.value;
            found = true;
        }
    return found;
}

bool isNumberZero(const simdjson::dom::object& obj) {
    element st;
    if (!member(obj, "state", st)) return false;
    switch (st.type()) {
        case element_type::INT64:
            return int64_t(st) == 0;
        case element_type::UINT64:
            return uint64_t(st) == 0;
        case element_type::DOUBLE:
            return double(st) == 0;
        default:
            return false;
    }
}

// The numeric orders of an entry, if it has one.
std::optional<double> ordersOf(const simdjson::dom::object& obj) {
    element o;
    if (!member(obj, "orders", o)) return std::nullopt;
    switch (o.type()) {
        case element_type::INT64:
            return static_cast<double>(int64_t(o));
        case element_type::UINT64:
            return static_cast<double>(uint64_t(o));
        case element_type::DOUBLE:
            return double(o);
        default:
            return std::nullopt;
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
    if (!body.empty()) std::memcpy(impl_->buffer.data(), body.data(), body.size());
    element root;
    if (auto err = impl_->parser.parse(impl_->buffer.data(), body.size(), false).get(root))
        return {std::nullopt,
                std::string("server list does not decode: ") + simdjson::error_message(err)};
    simdjson::dom::object top;
    if (root.get(top)) return {std::nullopt, "server list is no object"};

    ServerListReply reply;
    element list;
    bool haveList = false;
    for (auto field : top) {
        std::string_view k = field.key;
        const element& v = field.value;
        if (k == "serversList")
            list = v, haveList = true;
        else if (k == "resourceCheckUrl")
            reply.resourceCheckUrl = urlValue(v, k);
        else if (k == "rechargeChannelUrl")
            reply.rechargeChannelUrl = urlValue(v, k);
        else if (k == "gameNoticeUrl")
            reply.gameNoticeUrl = urlValue(v, k);
        else if (k == "gameNoticeListUrl")
            reply.gameNoticeListUrl = urlValue(v, k);
        else if (k == "servicesUrl")
            reply.servicesUrl = urlValue(v, k);
        else if (k == "testVersion")
            reply.testVersion = toValue(v);
        else if (k == "backupStaticServerAddr")
            reply.testStaticUrl = urlValue(v, k);
        else if (k == "sdkVersion")
            reply.sdkVersion = toValue(v);
        else if (k == "iosSdkVersion")
            reply.iosSdkVersion = toValue(v);
        else if (k == "groupId")
            reply.groupId = toValue(v);
    }
    if (!haveList || (!list.is_array() && !list.is_object()))
        return {std::nullopt, "server list has no serversList array or object"};

    std::vector<simdjson::dom::object> entries;
    size_t skipped = 0;
    auto take = [&](const element& e) {
        simdjson::dom::object obj;
        if (e.get(obj)) {
            ++skipped;
            return;
        }
        if (!whitelist && isNumberZero(obj)) return;
        entries.push_back(obj);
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
        std::optional<double> o = ordersOf(entries[i]);
        unordered += !o;
        order.push_back({o.has_value(), o.value_or(0), static_cast<uint32_t>(i)});
    }
    if (unordered)
        yr::log("ServerMgr: " + std::to_string(unordered) +
                " server entries without a numeric orders are listed last");
    std::stable_sort(order.begin(), order.end(), [](const Key& a, const Key& b) {
        if (a.numeric != b.numeric) return a.numeric;
        return a.numeric && a.orders > b.orders;
    });

    reply.servers.reserve(entries.size());
    int64_t n = static_cast<int64_t>(entries.size());
    for (const Key& k : order) {
        std::shared_ptr<PropertyTable> table = readEntry(entries[k.index]);
        table->insert_or_assign("showOrders", yr::Value(static_cast<long long>(n--)));
        auto server = std::make_shared<ServerObject>(std::move(table));
        if (server->isRecommended()) reply.recommended.push_back(server);
        reply.servers.push_back(std::move(server));
    }
    return {std::move(reply), {}};
}
