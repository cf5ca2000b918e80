#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Wire forms of game messages: big-endian two's complement integers, IEEE reals, texts as a
// u16 byte length followed by UTF-8 bytes (docs/protocol.md).

// A frame is a u32 length of what follows (message id + body), the u16 message id, the body.
// The length is at least 2 (the id) and at most this limit.
constexpr uint32_t kMaxFrameLength = 1u << 20;
constexpr size_t kFrameHeaderSize = 6;

// Writes the body of one outgoing message, field by field in call order.
class BinaryWriter {
public:
    explicit BinaryWriter(uint16_t messageId = 0) : messageId_(messageId) {}
    uint16_t messageId() const { return messageId_; }

    void WriteChar(int64_t v);   // 8 bits, narrowed by two's complement
    void WriteShort(int64_t v);  // 16 bits
    void WriteInt(int64_t v);    // 32 bits
    void WriteLLong(int64_t v);  // 64 bits
    void WriteFloat(float v);
    void WriteDouble(double v);
    // A text over 65535 bytes cannot be written: returns false, writes nothing and marks the
    // writer failed, so the message is never sent with a field missing.
    bool WriteString(std::string_view s);

    // True after a field could not be written or the body outgrew a frame.
    bool failed() const { return failed_ || body_.size() > kMaxFrameLength - 2; }
    const std::vector<uint8_t>& body() const { return body_; }
    // The whole frame: u32 length of what follows, u16 message id, body.
    std::vector<uint8_t> frame() const;

private:
    void put(uint64_t v, int bytes);
    uint16_t messageId_;
    bool failed_ = false;
    std::vector<uint8_t> body_;
};

// Reads the body of one incoming message. A read past the end gives 0 / "" and marks the reader
// failed; it never reaches past this message's body.
class iBinaryReader {
public:
    iBinaryReader() = default;
    iBinaryReader(uint16_t messageId, std::vector<uint8_t> body)
        : messageId_(messageId), body_(std::move(body)) {}

    uint16_t messageId() const { return messageId_; }
    int8_t ReadChar();
    int16_t ReadShort();
    int32_t ReadInt();
    int64_t ReadLLong();
    uint64_t ReadULLong();
    float ReadFloat();
    double ReadDouble();
    std::string ReadString();

    bool failed() const { return failed_; }
    // Back to the start of the body, not failed (each observer of a message reads it whole).
    void rewind() {
        pos_ = 0;
        failed_ = false;
    }
    size_t remaining() const { return body_.size() - pos_; }
    size_t position() const { return pos_; }
    const std::vector<uint8_t>& body() const { return body_; }

private:
    bool take(size_t n, uint64_t& out);
    uint16_t messageId_ = 0;
    std::vector<uint8_t> body_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// The adapter the scripts used for texts and small integers on the same reader and writer.
struct StreamDataAdapter {
    static bool WriteStr(BinaryWriter& w, std::string_view s) { return w.WriteString(s); }
    static std::string ReadStr(iBinaryReader& r) { return r.ReadString(); }
    static int8_t ReadChar(iBinaryReader& r) { return r.ReadChar(); }
    static int16_t ReadShort(iBinaryReader& r) { return r.ReadShort(); }
    static int32_t ReadInt(iBinaryReader& r) { return r.ReadInt(); }
};
