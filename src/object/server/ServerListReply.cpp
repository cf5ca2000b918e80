#include "src/object/server/ServerListReply.h"

#include <simdjson.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <unordered_map>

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

// The entries' fields in one shared store, each key text kept once. An entry is read as its
// property table would keep it: a key given twice holds its last value, and a refused address
// or a null leaves the key absent. Numbers and flags are kept in the field, texts in one text
// store; only lists and objects are made into values here.
class FieldsBuilder {
  public:
    using Field = ServerObject::Field;
    explicit FieldsBuilder(size_t textHint) : store_(std::make_shared<ServerObject::Fields>()) {
        store_->texts.reserve(textHint);
    }

    ServerObject::Fields& store() { return *store_; }
    std::shared_ptr<const ServerObject::Fields> share() const { return store_; }

    // Appends one entry; returns the end of its fields (it begins at the end before).
    uint32_t add(const simdjson::dom::object& obj, long long showOrders) {
        auto& fields = store_->fields;
        const size_t begin = fields.size();
        size_t place = 0;
        seen_ = 0;
        for (auto field : obj) {
            std::string_view k = field.key;
            Field f{idOf(k, place++), Field::Int, 0};
            set(begin, f, isUrl_[f.key] ? url(field.value, k, f) : keep(field.value, f));
        }
        set(begin, Field{idOf("showOrders", place), Field::Int, uint64_t(showOrders)}, true);
        return static_cast<uint32_t>(fields.size());
    }

    // The entry [begin, end) is recommended: its isRecommend is the number 1.
    bool recommended(uint32_t begin, uint32_t end) const {
        for (uint32_t i = begin; i < end; ++i) {
            const auto& f = store_->fields[i];
            if (f.key == recommendId_)
                return f.kind == Field::Int
                           ? int64_t(f.bits) == 1
                           : f.kind == Field::Real && std::bit_cast<double>(f.bits) == 1;
        }
        return false;
    }

  private:
    // The key's index; keys mostly come in the same order in every entry, so the key at the
    // same place in the last entry is tried first.
    uint32_t idOf(std::string_view k, size_t place) {
        auto& keys = store_->keys;
        if (place < lastAt_.size() && keys[lastAt_[place]] == k) return lastAt_[place];
        uint32_t id;
        if (auto it = ids_.find(k); it != ids_.end()) {
            id = it->second;
        } else {
            id = static_cast<uint32_t>(keys.size());
            keys.emplace_back(k);
            ids_.emplace(std::string(k), id);
            isUrl_.push_back(isEntryUrlKey(k));
            if (k == "isRecommend") recommendId_ = id;
        }
        if (place >= lastAt_.size()) lastAt_.resize(place + 1);
        lastAt_[place] = id;
        return id;
    }

    void keepText(std::string_view t, Field& f) {
        auto& texts = store_->texts;
        f.kind = Field::Text;
        f.bits = uint64_t(texts.size()) | uint64_t(t.size()) << 32;
        texts.append(t);
    }

    // The value as toValue makes it, into f; false for a null (no value).
    bool keep(const element& e, Field& f) {
        switch (e.type()) {
            case element_type::INT64:
                f.bits = uint64_t(int64_t(e));
                return true;
            case element_type::UINT64: {
                uint64_t u = e;
                if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                    f.bits = u;
                } else {
                    f.kind = Field::Real;
                    f.bits = std::bit_cast<uint64_t>(static_cast<double>(u));
                }
                return true;
            }
            case element_type::DOUBLE:
                f.kind = Field::Real;
                f.bits = std::bit_cast<uint64_t>(double(e));
                return true;
            case element_type::STRING:
                keepText(std::string_view(e), f);
                return true;
            case element_type::BOOL:
                f.kind = Field::Bool;
                f.bits = bool(e);
                return true;
            case element_type::ARRAY:
            case element_type::OBJECT:
                f.kind = Field::Nested;
                f.bits = store_->nested.size();
                store_->nested.push_back(toValue(e));
                return true;
            default:
                return false;
        }
    }

    // An address as urlValue keeps it; false when refused.
    bool url(const element& e, std::string_view key, Field& f) {
        std::string_view t;
        if (!e.get(t) && isHttpUrl(t)) {
            keepText(t, f);
            return true;
        }
        refuseUrl(key);
        return false;
    }

    // The field's key holds the field in the entry from begin (have), or is absent (!have).
    void set(size_t begin, const Field& field, bool have) {
        auto& fields = store_->fields;
        // Keys past the mask's bits are looked for in the entry every time.
        const uint64_t bit = field.key < 64 ? uint64_t(1) << field.key : 0;
        if (bit == 0 || (seen_ & bit)) {
            for (size_t i = begin; i < fields.size(); ++i)
                if (fields[i].key == field.key) {
                    if (!have)
                        fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i));
                    else
                        fields[i] = field;
                    return;
                }
        }
        if (!have) return;
        seen_ |= bit;
        fields.push_back(field);
    }

    std::shared_ptr<ServerObject::Fields> store_;
    std::unordered_map<std::string, uint32_t, PropertyKeyHash, std::equal_to<>> ids_;
    std::vector<uint32_t> lastAt_;
    std::vector<bool> isUrl_;  // by key index: an address, kept only when http(s)
    uint64_t seen_ = 0;        // keys (below 64) put in the current entry
    uint32_t recommendId_ = std::numeric_limits<uint32_t>::max();  // "isRecommend" once seen
};

bool isNumberZero(const element& st) {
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

std::optional<double> numberOf(const element& o) {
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

// What the filter and the sort read of an entry, in one pass over its members: a key given
// twice counts by its last value.
struct EntryKeys {
    bool stateZero = false;
    std::optional<double> orders;
};

EntryKeys keysOf(const simdjson::dom::object& obj) {
    element state, orders;
    bool haveState = false, haveOrders = false;
    for (auto field : obj) {
        if (field.key == "state")
            state = field.value, haveState = true;
        else if (field.key == "orders")
            orders = field.value, haveOrders = true;
    }
    EntryKeys k;
    if (haveState) k.stateZero = isNumberZero(state);
    if (haveOrders) k.orders = numberOf(orders);
    return k;
}

}  // namespace

bool isHttpUrl(std::string_view t) {
    auto startsNoCase = [&](std::string_view p) {
        if (t.size() < p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i) {
            char c = t[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != p[i]) return false;
        }
        return true;
    };
    return startsNoCase("http://") || startsNoCase("https://");
}

struct ServerListParser::Impl {
    simdjson::dom::parser parser;
    simdjson::padded_string buffer;
    size_t textHint = 0;  // the last reply's text store size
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

    struct Entry {
        simdjson::dom::object obj;
        std::optional<double> orders;
    };
    std::vector<Entry> entries;
    size_t skipped = 0;
    auto take = [&](const element& e) {
        simdjson::dom::object obj;
        if (e.get(obj)) {
            ++skipped;
            return;
        }
        EntryKeys k = keysOf(obj);
        if (!whitelist && k.stateZero) return;
        entries.push_back({obj, k.orders});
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
        double orders;
        uint32_t index;
        bool numeric;
    };
    std::vector<Key> order;
    order.reserve(entries.size());
    size_t unordered = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& o = entries[i].orders;
        unordered += !o;
        order.push_back({o.value_or(0), static_cast<uint32_t>(i), o.has_value()});
    }
    if (unordered)
        yr::log("ServerMgr: " + std::to_string(unordered) +
                " server entries without a numeric orders are listed last");
    std::stable_sort(order.begin(), order.end(), [](const Key& a, const Key& b) {
        if (a.numeric != b.numeric) return a.numeric;
        return a.numeric && a.orders > b.orders;
    });

    // The fields are read in reply order (one pass along the decoded text), each entry with
    // its show order: N for the first listed, down to 1. The servers are made in one block,
    // each sharing it.
    const size_t n = entries.size();
    std::vector<uint32_t> showOrders(n);
    for (size_t place = 0; place < n; ++place)
        showOrders[order[place].index] = static_cast<uint32_t>(n - place);
    FieldsBuilder fields(impl_->textHint);
    size_t total = 0;
    for (const auto& e : entries) total += e.obj.size() + 1;
    fields.store().fields.reserve(total);
    struct Range {
        uint32_t begin, end;
        bool recommended;
    };
    std::vector<Range> ranges(n);
    uint32_t begin = 0;
    for (size_t i = 0; i < n; ++i) {
        uint32_t end = fields.add(entries[i].obj, showOrders[i]);
        ranges[i] = {begin, end, fields.recommended(begin, end)};
        begin = end;
    }
    // The runs are then laid out in display order, so that walking the list walks the store.
    auto& store = fields.store().fields;
    std::vector<ServerObject::Field> listed;
    listed.reserve(store.size());
    auto shared = fields.share();
    auto block = std::make_shared<std::vector<ServerObject>>();
    block->reserve(n);
    reply.servers.reserve(n);
    for (const Key& k : order) {
        const Range& r = ranges[k.index];
        const auto at = static_cast<uint32_t>(listed.size());
        listed.insert(listed.end(), store.begin() + r.begin, store.begin() + r.end);
        std::shared_ptr<ServerObject> server(
            block, &block->emplace_back(shared, at, static_cast<uint32_t>(listed.size())));
        if (r.recommended) reply.recommended.push_back(server);
        reply.servers.push_back(std::move(server));
    }
    store.swap(listed);
    impl_->textHint = shared->texts.size();
    return {std::move(reply), {}};
}
