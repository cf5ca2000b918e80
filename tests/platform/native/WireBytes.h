#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

// Byte streams for framing tests, built by hand (not with the code under test).
namespace testnet {

using Bytes = std::vector<uint8_t>;

inline Bytes header(uint32_t len) {
    return {uint8_t(len >> 24), uint8_t(len >> 16), uint8_t(len >> 8), uint8_t(len)};
}
inline Bytes frame(uint16_t id, const Bytes& body) {
    Bytes out = header(uint32_t(body.size() + 2));
    out.push_back(uint8_t(id >> 8));
    out.push_back(uint8_t(id));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
inline Bytes prefix(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + n); }

}  // namespace testnet
