/*
 * Reads a block of properties from a binary stream into a table keyed by property name.
 * getPropertyTable leaves the decoding to protocol::readPropertyBlock and supplies two callbacks,
 * one giving the wire type of an id and one storing the value. The MF_ forms walk the stream in
 * codedWalk instead, with numeric type codes from the rows. On either path a block that ends too
 * soon gives an error, and the values gathered so far are dropped.
 */
#include "src/utils/PropertyDictionaryReader.h"

#include <cstdint>
#include <algorithm>
#include <limits>

#include "src/data/GameDataSymbol.h"

namespace {

const char kUnknownSymbolText[] =
    "File=PropertyDictionaryReader Func=getPropertyTable fatal error! symbolRow == nil please "
    "check symbol. symbolId=";

yr::Value toValue(protocol::BlockValue&& v) {
    if (auto p = std::get_if<int64_t>(&v)) return yr::Value(static_cast<long long>(*p));
    if (auto p = std::get_if<uint64_t>(&v)) {
        // Up to 9223372036854775807 the number stays whole; above that it becomes a double and may
        // be rounded, so 18446744073709551615 turns into 18446744073709551616.
        if (*p <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return yr::Value(static_cast<long long>(*p));
        return yr::Value(static_cast<double>(*p));
    }
    if (auto p = std::get_if<double>(&v)) return yr::Value(*p);
    // Text has to be the only kind left here, since std::get throws for any other.
    return yr::Value(std::move(std::get<std::string>(v)));
}

PropertyBlockResult truncated() {
    return {std::nullopt, PropertyBlockResult::Error::Truncated,
            "File=PropertyDictionaryReader Func=getPropertyTable property block cut short"};
}

}  // namespace

PropertyBlockResult getPropertyTable(iBinaryReader& reader) {
    return getPropertyTable(reader, GameData::Symbol());
}

PropertyBlockResult getPropertyTable(iBinaryReader& reader, const SymbolTable& symbols) {
    PropertyTable table;
    if (reader.remaining() >= 2) {  // room for the entries, at most one per known key
        const auto& b = reader.body();
        // Peeked high byte first, so 0x01 0x02 is 258; the reader does not move, and
        // readPropertyBlock starts from the same position.
        const size_t count = static_cast<size_t>(b[reader.position()]) << 8 | b[reader.position() + 1];
        // The count is only a size hint. It is capped by the number of symbols, so 5000 with 300
        // symbols reserves 300, and a count with the top bit set, negative as a signed short,
        // reserves nothing.
        if (count < 0x8000) table.reserve(std::min(count, symbols.size()));
    }
    auto res = protocol::readPropertyBlock(
        reader,
        [&](int id) -> std::optional<protocol::WireType> {
            const SymbolTable::Entry* e = symbols.find(id);
            if (!e) return std::nullopt;
            return e->wireType;
        },
        [&](int id, protocol::BlockValue&& v) {
            // The result of find is not checked, which relies on the callback above having
            // accepted the same id. A repeated key overwrites the earlier value.
            table.insert_or_assign(symbols.find(id)->row.key, toValue(std::move(v)));
        });
    switch (res.status) {
        case protocol::BlockStatus::Ok: return {std::move(table), {}, {}};
        case protocol::BlockStatus::UnknownSymbol:
            return {std::nullopt, PropertyBlockResult::Error::UnknownSymbol,
                    kUnknownSymbolText + std::to_string(res.symbolId)};
        case protocol::BlockStatus::Truncated: break;
    }
    return truncated();
}

namespace {

// One coded walk; codeOf(id) gives the row's key and code, nullptr for no row.
template <class CodeOf>
PropertyBlockResult codedWalk(iBinaryReader& r, CodeOf&& codeOf) {
    PropertyTable table;
    // A negative count skips the loop and gives an empty table.
    const int count = r.ReadShort();
    for (int i = 0; i < count && !r.failed(); ++i) {
        const int id = r.ReadShort();
        if (r.failed()) break;
        const SymbolCodeRow* row = codeOf(id);
        // Only the id has been read at this point, so the next short in the stream is taken as the
        // next id.
        if (!row) continue;
        yr::Value v;
        switch (row->type) {
            case 1: v = yr::Value(static_cast<long long>(r.ReadInt())); break;
            case 2: v = yr::Value(StreamDataAdapter::ReadStr(r)); break;
            case 3: v = yr::Value(r.ReadFloat()); break;
            case 4: v = yr::Value(static_cast<long long>(r.ReadShort())); break;
            case 5: v = yr::Value(static_cast<long long>(r.ReadChar())); break;
            // Goes through toValue because an unsigned 64-bit number may not fit a signed one.
            case 6: v = toValue(protocol::BlockValue(r.ReadULLong())); break;
            case 7: v = yr::Value(r.ReadDouble()); break;
            // A code outside 1 to 7 is handled like a missing row: no value is read or stored.
            default: continue;
        }
        // Checked before the insert, so that the result of a failed read does not get into the
        // table.
        if (r.failed()) break;
        table.insert_or_assign(row->key, std::move(v));
    }
    if (r.failed()) return truncated();
    return {std::move(table), {}, {}};
}

}  // namespace

// A count of 2 followed by two ids moves the reader past three shorts and gives an empty table; a
// stream that ends before that gives Truncated.
PropertyBlockResult MF_getPropertyTable(iBinaryReader& reader) {
    // The game's rows carry type names, which match no code: each entry is its id alone.
    return codedWalk(reader, [](int) -> const SymbolCodeRow* { return nullptr; });
}

PropertyBlockResult MF_getPropertyTable(iBinaryReader& reader,
                                        const std::vector<SymbolCodeRow>& symbols) {
    return codedWalk(reader, [&](int id) -> const SymbolCodeRow* {
        // A linear search in which the first row with the id wins. The pointer leads into the
        // caller's vector, which must not change during the walk.
        for (const auto& s : symbols)
            if (s.id == id) return &s;
        return nullptr;
    });
}
