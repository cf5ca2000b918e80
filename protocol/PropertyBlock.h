#pragma once
// Property blocks on the wire, header-only, for any reader or writer with the binary stream's
// method names (platform/native/BinaryStream.h). Used by the client's block reader and by the
// development server, which sends a role's block.
//
// Block: i16 count, then count entries of (i16 symbol id, value in the symbol's wire type).
// No length of its own, no type tags, no padding.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "protocol/Symbols.h"

namespace protocol {

enum class WireType : uint8_t { Int32, String, Float32, Int16, Int8, Int64 };

// The wire type of a symbol table type name; nothing for a name that is none of the six.
constexpr std::optional<WireType> wireTypeFromName(std::string_view n) {
    if (n == "int32") return WireType::Int32;
    if (n == "string") return WireType::String;
    if (n == "float32") return WireType::Float32;
    if (n == "int16") return WireType::Int16;
    if (n == "int8") return WireType::Int8;
    if (n == "int64") return WireType::Int64;
    return std::nullopt;
}

// The wire type of a symbol id in the shared table; nothing for an id without a row.
constexpr std::optional<WireType> sharedWireType(int symbolId) {
    const PropertyKeyRow* row = propertyKeyBySymbolId(symbolId);
    if (!row) return std::nullopt;
    return wireTypeFromName(wireTypeName(row->kind));
}

// A value as read: signed integers (8/16/32 bits), the unsigned 64-bit read, reals, texts.
using BlockValue = std::variant<int64_t, uint64_t, double, std::string>;

struct PropertyEntry {
    uint16_t symbolId;
    BlockValue value;
};

inline constexpr int kMaxBlockEntries = 32767;  // the count is read as a signed 16-bit number

namespace detail {
inline bool valueFits(WireType t, const BlockValue& v) {
    if (t == WireType::String) {
        const auto* s = std::get_if<std::string>(&v);
        return s && s->size() <= 65535;
    }
    return !std::holds_alternative<std::string>(v);
}
inline int64_t asSigned(const BlockValue& v) {
    if (auto p = std::get_if<int64_t>(&v)) return *p;
    if (auto p = std::get_if<uint64_t>(&v)) return static_cast<int64_t>(*p);
    if (auto p = std::get_if<double>(&v)) return static_cast<int64_t>(*p);
    return 0;
}
inline double asReal(const BlockValue& v) {
    if (auto p = std::get_if<double>(&v)) return *p;
    if (auto p = std::get_if<uint64_t>(&v)) return static_cast<double>(*p);
    return static_cast<double>(asSigned(v));
}
}  // namespace detail

// Writes one block with the shared symbol table's ids and types. Writes nothing and returns
// false when an id has no row, a value does not fit its row (a text for a number or the
// reverse, a text over 65535 bytes) or there are more than 32767 entries.
template <class Writer>
bool writePropertyBlock(Writer& w, const std::vector<PropertyEntry>& entries) {
    if (entries.size() > static_cast<size_t>(kMaxBlockEntries)) return false;
    for (const auto& e : entries) {
        auto t = sharedWireType(e.symbolId);
        if (!t || !detail::valueFits(*t, e.value)) return false;
    }
    w.WriteShort(static_cast<int64_t>(entries.size()));
    for (const auto& e : entries) {
        w.WriteShort(e.symbolId);
        switch (*sharedWireType(e.symbolId)) {
            case WireType::Int32: w.WriteInt(detail::asSigned(e.value)); break;
            case WireType::Int16: w.WriteShort(detail::asSigned(e.value)); break;
            case WireType::Int8: w.WriteChar(detail::asSigned(e.value)); break;
            case WireType::Int64: w.WriteLLong(detail::asSigned(e.value)); break;
            case WireType::Float32: w.WriteFloat(static_cast<float>(detail::asReal(e.value))); break;
            case WireType::String: w.WriteString(std::get<std::string>(e.value)); break;
        }
    }
    return true;
}

enum class BlockStatus { Ok, UnknownSymbol, Truncated };

struct BlockReadResult {
    BlockStatus status = BlockStatus::Ok;
    int symbolId = 0;  // the id without a row, for UnknownSymbol
};

// Walks one block. typeOf(id) gives the wire type of a symbol id (std::optional<WireType>;
// nothing for an id without a row, which stops the walk right after that id). sink(id, value)
// takes each entry in wire order. A block that ends before its entries do stops as Truncated
// (the reader reports failed()); entries given to sink before that are the caller's to drop.
template <class Reader, class TypeOf, class Sink>
BlockReadResult readPropertyBlock(Reader& r, TypeOf&& typeOf, Sink&& sink) {
    const int count = r.ReadShort();
    if (r.failed()) return {BlockStatus::Truncated, 0};
    for (int i = 0; i < count; ++i) {
        const int id = r.ReadShort();
        if (r.failed()) return {BlockStatus::Truncated, 0};
        const std::optional<WireType> t = typeOf(id);
        if (!t) return {BlockStatus::UnknownSymbol, id};
        BlockValue v;
        switch (*t) {
            case WireType::Int32: v = static_cast<int64_t>(r.ReadInt()); break;
            case WireType::Int16: v = static_cast<int64_t>(r.ReadShort()); break;
            case WireType::Int8: v = static_cast<int64_t>(r.ReadChar()); break;
            case WireType::Int64: v = static_cast<uint64_t>(r.ReadULLong()); break;
            case WireType::Float32: v = static_cast<double>(r.ReadFloat()); break;
            case WireType::String: v = r.ReadString(); break;
        }
        if (r.failed()) return {BlockStatus::Truncated, 0};
        sink(id, std::move(v));
    }
    return {};
}

}  // namespace protocol
