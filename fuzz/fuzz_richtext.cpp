// The rich-text markup parser on arbitrary bytes. Checks: no crash, every run has text or a
// picture, and markup of escaped text never yields a link.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/native/RichText.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// The foundation's text escape: & < > only.
std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    for (const auto& seg : yr::parseRichText(in)) check(!seg.text.empty() || !seg.image.empty());
    std::string text;
    for (const auto& seg : yr::parseRichText("<font color='#ffffff'>" + escape(in) + "</font>")) {
        check(!seg.isLink && seg.image.empty());
        text += seg.text;
    }
    check(text == yr::decodeEntities(escape(in)));
    return 0;
}
