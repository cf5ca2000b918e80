// The property block readers on arbitrary bytes.
// Checks: no crash; a block either reads whole or gives an error and no table; the reader never
// leaves its body; a table that reads whole writes back (through the shared writer) to bytes
// that read to the same table.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/native/BinaryStream.h"
#include "protocol/PropertyBlock.h"
#include "src/data/GameDataSymbol.h"
#include "src/utils/PropertyDictionaryReader.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

protocol::BlockValue toBlock(const yr::Value& v, protocol::WireType t) {
    if (v.isString()) return v.asString();
    if (t == protocol::WireType::Int64 && v.isReal())
        return v.asReal() >= 18446744073709551615.0 ? UINT64_MAX
                                                    : static_cast<uint64_t>(v.asReal());
    if (v.isReal()) return v.asReal();
    return v.asInt();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    iBinaryReader r(0, bytes);
    PropertyBlockResult res = getPropertyTable(r);
    check(r.position() <= bytes.size());
    check(res.ok() == res.table.has_value());
    if (res.ok()) {
        std::vector<protocol::PropertyEntry> entries;
        for (const auto& [key, value] : *res.table) {
            int id = protocol::symbolIdOf(key);
            check(id >= 0);
            auto t = protocol::sharedWireType(id);
            entries.push_back({static_cast<uint16_t>(id), toBlock(value, *t)});
        }
        BinaryWriter w;
        check(protocol::writePropertyBlock(w, entries));
        iBinaryReader again(0, w.body());
        PropertyBlockResult back = getPropertyTable(again);
        check(back.ok() && back.table->size() == res.table->size());
        for (const auto& [key, value] : *res.table) {
            const yr::Value& b = back.table->at(key);
            // Floats come back as the same float; everything else exactly.
            if (value.isReal() && b.isReal())
                check(static_cast<float>(value.asReal()) == static_cast<float>(b.asReal()) ||
                      value.asReal() != value.asReal());
            else
                check(b == value);
        }
    }
    iBinaryReader coded(0, bytes);
    PropertyBlockResult mf = MF_getPropertyTable(coded);
    check(!mf.ok() || mf.table->empty());
    return 0;
}
