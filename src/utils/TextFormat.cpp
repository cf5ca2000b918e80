/*
 * Walks the format once, copying plain bytes and putting the next argument, taken in order, in
 * place of each known directive.
 */
#include "src/utils/TextFormat.h"

#include <cinttypes>
#include <cstdio>

#include "platform/engine/Log.h"

namespace {

std::string hexOf(const yr::Value& v) {
    int64_t n = v.asInt();
    // A 32-bit -1 gives ffffffff instead of sixteen f digits; a value below INT32_MIN keeps all 64
    // bits.
    uint64_t u = (n < 0 && n >= INT32_MIN) ? static_cast<uint32_t>(n) : static_cast<uint64_t>(n);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%" PRIx64, u);
    return buf;
}

std::string fixedOf(const yr::Value& v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v.asReal());
    return buf;
}

}  // namespace

std::string formatText(std::string_view format, const yr::ValueList& args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t next = 0;
    auto take = [&](std::string_view directive) -> const yr::Value* {
        if (next < args.size()) return &args[next++];
        yr::log("formatText: no argument for " + std::string(directive));
        return nullptr;
    };
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // A "%" as the last byte has no letter after it and is copied like plain text.
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        char k = format[i + 1];
        if (k == '%') {
            out += '%';
            ++i;
        } else if (k == 's' || k == 'd' || k == 'x') {
            const yr::Value* v = take(format.substr(i, 2));
            if (v) out += k == 's' ? v->toString() : k == 'd' ? std::to_string(v->asInt()) : hexOf(*v);
            ++i;
        } else if (k == '.' && i + 3 < format.size() && format[i + 2] >= '0' &&
                   format[i + 2] <= '9' && format[i + 3] == 'f') {
            // The precision is one digit: "%.2f" with 3.14159 gives 3.14, while "%.10f" fails the
            // test above and is copied.
            const yr::Value* v = take(format.substr(i, 4));
            if (v) out += fixedOf(*v, format[i + 2] - '0');
            i += 3;
        } else {
            // Copies only the "%"; the bytes after it go through the loop as plain text.
            out += c;
        }
    }
    return out;
}
