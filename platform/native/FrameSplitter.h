#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/native/BinaryStream.h"

// Splits a TCP byte stream into frames (docs/protocol.md): u32 big-endian length of what
// follows, u16 big-endian message id, body. Bytes may arrive in any pieces; each complete frame
// is handed on once, in stream order. A length under 2 or over kMaxFrameLength is a protocol
// error: the splitter stops for good and hands on nothing more.
class FrameSplitter {
public:
    enum class Status { Ok, ProtocolError };

    // onFrame(uint16_t messageId, const uint8_t* body, size_t size); the body pointer is valid
    // only during the call.
    template <class OnFrame>
    Status feed(const uint8_t* data, size_t n, OnFrame&& onFrame);

    bool failed() const { return failed_; }
    // Bytes of an unfinished frame are held (a close now would cut a message).
    bool hasPartial() const { return !held_.empty(); }
    void reset() {
        held_.clear();
        failed_ = false;
    }

    static uint32_t be32(const uint8_t* p) {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }
    static uint16_t be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
    static bool validLength(uint32_t len) { return len >= 2 && len <= kMaxFrameLength; }

private:
    Status fail() {
        failed_ = true;
        held_.clear();
        return Status::ProtocolError;
    }
    std::vector<uint8_t> held_;  // the start of a frame that is not complete yet
    bool failed_ = false;
};

template <class OnFrame>
FrameSplitter::Status FrameSplitter::feed(const uint8_t* p, size_t n, OnFrame&& onFrame) {
    if (failed_) return Status::ProtocolError;
    const uint8_t* end = p + n;
    if (!held_.empty()) {
        if (held_.size() < 4) {
            size_t take = std::min<size_t>(4 - held_.size(), end - p);
            held_.insert(held_.end(), p, p + take);
            p += take;
            if (held_.size() < 4) return Status::Ok;
            if (!validLength(be32(held_.data()))) return fail();
        }
        size_t total = 4 + size_t(be32(held_.data()));
        size_t take = std::min<size_t>(total - held_.size(), end - p);
        held_.insert(held_.end(), p, p + take);
        p += take;
        if (held_.size() < total) return Status::Ok;
        onFrame(be16(held_.data() + 4), held_.data() + kFrameHeaderSize, total - kFrameHeaderSize);
        held_.clear();
    }
    while (size_t(end - p) >= 4) {
        uint32_t len = be32(p);
        if (!validLength(len)) return fail();
        if (size_t(end - p) - 4 < len) break;
        onFrame(be16(p + 4), p + kFrameHeaderSize, size_t(len) - 2);
        p += 4 + size_t(len);
    }
    held_.assign(p, end);
    return Status::Ok;
}
