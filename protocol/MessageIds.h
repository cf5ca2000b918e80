#pragma once
// Game message ids and their segments, generated from MessageIds.def and MessageSegments.def.
// Plain data, no dependencies: included by the client and by the development server.
#include <cstdint>
#include <iterator>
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

// The index in kSegments of the segment holding an id, -1 for none; an open segment reaches up
// to the next segment's start. (Indices, not pointers: the sanitizer build does not fold pointer
// comparisons at compile time.)
constexpr int segmentIndexOf(int id) {
    for (size_t i = 0; i < std::size(kSegments); ++i) {
        int last = kSegments[i].last;
        if (last < 0) {
            last = 65535;
            for (const auto& o : kSegments)
                if (o.first > kSegments[i].first && o.first - 1 < last) last = o.first - 1;
        }
        if (id >= kSegments[i].first && id <= last) return static_cast<int>(i);
    }
    return -1;
}

// The segment holding an id, nullptr for none.
constexpr const SegmentRow* segmentOf(int id) {
    int i = segmentIndexOf(id);
    return i < 0 ? nullptr : &kSegments[i];
}

namespace detail {
constexpr bool messageTableIsSound() {
    for (size_t i = 0; i < std::size(kSegments); ++i)
        for (size_t j = 0; j < std::size(kSegments); ++j) {
            const auto& s = kSegments[i];
            const auto& o = kSegments[j];
            if (i != j && s.last >= 0 && o.first >= s.first && o.first <= s.last) return false;
        }
    for (size_t i = 0; i < std::size(kMessages); ++i) {
        const auto& a = kMessages[i];
        if (a.id != kResultMessageId && segmentIndexOf(a.id) < 0) return false;
        bool mountName = a.name.substr(0, 10) == "C2G_Mount_";
        bool mountId = a.id > kMountRequestAbove && a.id < kMountRequestBelow;
        if (mountName != mountId) return false;
        for (size_t j = 0; j < std::size(kMessages); ++j)
            if (i != j && (a.id == kMessages[j].id || a.name == kMessages[j].name)) return false;
    }
    return kResultMessageId == 99;
}
}  // namespace detail
static_assert(detail::messageTableIsSound(),
              "message ids must be unique, inside their segments, mount requests in 1101-1198");

}  // namespace protocol
