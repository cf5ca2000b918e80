#include "platform/native/BinaryStream.h"

#include <bit>
#include <cstring>

void BinaryWriter::put(uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) body_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void BinaryWriter::WriteChar(int64_t v) { put(static_cast<uint64_t>(v), 1); }
void BinaryWriter::WriteShort(int64_t v) { put(static_cast<uint64_t>(v), 2); }
void BinaryWriter::WriteInt(int64_t v) { put(static_cast<uint64_t>(v), 4); }
void BinaryWriter::WriteLLong(int64_t v) { put(static_cast<uint64_t>(v), 8); }
void BinaryWriter::WriteFloat(float v) { put(std::bit_cast<uint32_t>(v), 4); }
void BinaryWriter::WriteDouble(double v) { put(std::bit_cast<uint64_t>(v), 8); }

bool BinaryWriter::WriteString(std::string_view s) {
    if (s.size() > 0xFFFF) {
        failed_ = true;
        return false;
    }
    put(s.size(), 2);
    body_.insert(body_.end(), s.begin(), s.end());
    return true;
}

std::vector<uint8_t> BinaryWriter::frame() const {
    std::vector<uint8_t> out;
    uint32_t len = static_cast<uint32_t>(body_.size() + 2);
    out.reserve(4 + len);
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(len >> (8 * i)));
    out.push_back(static_cast<uint8_t>(messageId_ >> 8));
    out.push_back(static_cast<uint8_t>(messageId_));
    out.insert(out.end(), body_.begin(), body_.end());
    return out;
}

bool iBinaryReader::take(size_t n, uint64_t& out) {
    out = 0;
    if (failed_ || body_.size() - pos_ < n) {
        failed_ = true;
        pos_ = body_.size();
        return false;
    }
    for (size_t i = 0; i < n; ++i) out = (out << 8) | body_[pos_ + i];
    pos_ += n;
    return true;
}

int8_t iBinaryReader::ReadChar() {
    uint64_t v;
    take(1, v);
    return static_cast<int8_t>(v);
}
int16_t iBinaryReader::ReadShort() {
    uint64_t v;
    take(2, v);
    return static_cast<int16_t>(v);
}
int32_t iBinaryReader::ReadInt() {
    uint64_t v;
    take(4, v);
    return static_cast<int32_t>(v);
}
int64_t iBinaryReader::ReadLLong() {
    uint64_t v;
    take(8, v);
    return static_cast<int64_t>(v);
}
uint64_t iBinaryReader::ReadULLong() {
    uint64_t v;
    take(8, v);
    return v;
}
float iBinaryReader::ReadFloat() {
    uint64_t v;
    take(4, v);
    return std::bit_cast<float>(static_cast<uint32_t>(v));
}
double iBinaryReader::ReadDouble() {
    uint64_t v;
    take(8, v);
    return std::bit_cast<double>(v);
}
std::string iBinaryReader::ReadString() {
    uint64_t n;
    if (!take(2, n)) return {};
    if (body_.size() - pos_ < n) {
        failed_ = true;
        pos_ = body_.size();
        return {};
    }
    std::string s(reinterpret_cast<const char*>(body_.data() + pos_), n);
    pos_ += n;
    return s;
}
