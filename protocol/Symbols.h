#pragma once
// The property keys and the symbol table of property blocks, generated from PropertyKeys.def
// and PropertyKinds.def. Plain data, no dependencies: included by the client and by the
// development server.
//
// Rule: the key at position p of the key list (1-based) has symbol id 99 + p; its wire type is
// its kind's ("int32" for Number, "string" for Text, "int64" for Number64); key and symbol are
// the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace protocol {

enum class PropertyKind {
#define YR_PROPERTY_KIND(kind, typeName, fallback) kind,
#include "protocol/PropertyKinds.def"
#undef YR_PROPERTY_KIND
};

constexpr std::string_view wireTypeName(PropertyKind k) {
    switch (k) {
#define YR_PROPERTY_KIND(kind, typeName, fallback) \
    case PropertyKind::kind: return typeName;
#include "protocol/PropertyKinds.def"
#undef YR_PROPERTY_KIND
    }
    return {};
}

constexpr bool isTextKind(PropertyKind k) { return k == PropertyKind::Text; }

struct PropertyKeyRow {
    std::string_view key;
    PropertyKind kind;
    std::string_view name;         // display name ("" stands for the key)
    std::string_view description;  // display text ("" stands for the key)
};

inline constexpr PropertyKeyRow kPropertyKeys[] = {
#define YR_PROPERTY_KEY(key, kind, name, description) {#key, PropertyKind::kind, name, description},
#include "protocol/PropertyKeys.def"
#undef YR_PROPERTY_KEY
};

inline constexpr size_t kPropertyKeyCount = sizeof(kPropertyKeys) / sizeof(kPropertyKeys[0]);
inline constexpr int kFirstSymbolId = 100;
inline constexpr int kLastSymbolId = kFirstSymbolId + static_cast<int>(kPropertyKeyCount) - 1;

// Symbol ids by key, as constants: SymbolId::HP == 100.
struct SymbolId {
    enum : uint16_t {
        BeforeFirst_ = kFirstSymbolId - 1,
#define YR_PROPERTY_KEY(key, kind, name, description) key,
#include "protocol/PropertyKeys.def"
#undef YR_PROPERTY_KEY
    };
};

// One row of the symbol table.
struct SymbolRowData {
    int id;
    std::string_view key;
    std::string_view symbol;
    std::string_view name;
    std::string_view description;
    std::string_view type;
};

constexpr SymbolRowData symbolRowAt(size_t index) {
    const PropertyKeyRow& k = kPropertyKeys[index];
    return {kFirstSymbolId + static_cast<int>(index), k.key, k.key,
            k.name.empty() ? k.key : k.name, k.description.empty() ? k.key : k.description,
            wireTypeName(k.kind)};
}

// The key row of a symbol id, nullptr when the table has no such id.
constexpr const PropertyKeyRow* propertyKeyBySymbolId(int id) {
    if (id < kFirstSymbolId || id > kLastSymbolId) return nullptr;
    return &kPropertyKeys[id - kFirstSymbolId];
}

// The symbol id of a key, -1 when there is none.
constexpr int symbolIdOf(std::string_view key) {
    for (size_t i = 0; i < kPropertyKeyCount; ++i)
        if (kPropertyKeys[i].key == key) return kFirstSymbolId + static_cast<int>(i);
    return -1;
}

static_assert(SymbolId::HP == 100 && SymbolId::maxPDef == 115 && SymbolId::birthday == 368);
static_assert(kPropertyKeyCount == 269, "268 keys of the dictionary plus birthday");

}  // namespace protocol
