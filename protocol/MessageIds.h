#pragma once
// Game message ids and their segments, generated from MessageIds.def and MessageSegments.def.
// Plain data, no dependencies: included by the client and by the development server.
#include <cstdint>
#include <string_view>

namespace protocol {

struct ActionEvents {
#define YR_MESSAGE(name, id) static constexpr uint16_t name = id;
#include "protocol/MessageIds.def"
#undef YR_MESSAGE
};

// Segment bounds, each a constant of its own.
#define YR_MESSAGE_SEGMENT(beginName, first, endName, last) \
    inline constexpr int beginName = first;                 \
    inline constexpr int endName = last;
#define YR_MESSAGE_OPEN_SEGMENT(beginName, first) inline constexpr int beginName = first;
#include "protocol/MessageSegments.def"
#undef YR_MESSAGE_SEGMENT
#undef YR_MESSAGE_OPEN_SEGMENT

struct MessageRow {
    std::string_view name;
    uint16_t id;
};

inline constexpr MessageRow kMessages[] = {
#define YR_MESSAGE(name, id) {#name, id},
#include "protocol/MessageIds.def"
#undef YR_MESSAGE
};

struct SegmentRow {
    std::string_view beginName;
    int first;
    std::string_view endName;  // "" for a segment without an end constant
    int last;                  // -1 for a segment without an end constant
};

inline constexpr SegmentRow kSegments[] = {
#define YR_MESSAGE_SEGMENT(beginName, first, endName, last) {#beginName, first, #endName, last},
#define YR_MESSAGE_OPEN_SEGMENT(beginName, first) {#beginName, first, "", -1},
#include "protocol/MessageSegments.def"
#undef YR_MESSAGE_SEGMENT
#undef YR_MESSAGE_OPEN_SEGMENT
};

inline constexpr uint16_t kResultMessageId = ActionEvents::G2C_Result;
// Request ids strictly between these two are mount requests.
inline constexpr int kMountRequestAbove = 1100;
inline constexpr int kMountRequestBelow = 1199;

// The id of a message name, -1 when the table has no such name.
constexpr int messageIdByName(std::string_view name) {
    for (const auto& m : kMessages)
        if (m.name == name) return m.id;
    return -1;
}

// The name of a message id, "" when the table has no such id.
constexpr std::string_view messageNameById(int id) {
    for (const auto& m : kMessages)
        if (m.id == id) return m.name;
    return {};
}

// The segment holding an id; an open segment reaches up to the next segment's start.
constexpr const SegmentRow* segmentOf(int id) {
    for (const auto& s : kSegments) {
        int last = s.last;
        if (last < 0) {
            last = 65535;
            for (const auto& o : kSegments)
                if (o.first > s.first && o.first - 1 < last) last = o.first - 1;
        }
        if (id >= s.first && id <= last) return &s;
    }
    return nullptr;
}

namespace detail {
constexpr bool messageTableIsSound() {
    for (const auto& s : kSegments)
        for (const auto& o : kSegments)
            if (&s != &o && s.last >= 0 && o.first >= s.first && o.first <= s.last) return false;
    for (const auto& a : kMessages) {
        if (a.id != kResultMessageId && segmentOf(a.id) == nullptr) return false;
        bool mountName = a.name.substr(0, 10) == "C2G_Mount_";
        bool mountId = a.id > kMountRequestAbove && a.id < kMountRequestBelow;
        if (mountName != mountId) return false;
        for (const auto& b : kMessages)
            if (&a != &b && (a.id == b.id || a.name == b.name)) return false;
    }
    return kResultMessageId == 99;
}
}  // namespace detail
static_assert(detail::messageTableIsSound(),
              "message ids must be unique, inside their segments, mount requests in 1101-1198");

}  // namespace protocol
