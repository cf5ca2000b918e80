/*
 * Checks, splits and escapes texts and builds the label's markup from them. The three wrap
 * functions give nothing without their main value; otherwise they join attributes made by attr,
 * which escapes each value, with text passed through escapeRichText.
 */
#include "src/utils/stringUtils.h"

namespace stringUtils {
namespace {

std::string textOf(const yr::Value& v) { return v.toString(); }

// nil and false both count as not given.
bool given(const yr::Value& v) { return v.truthy(); }

std::string attr(std::string_view name, const yr::Value& v, std::string_view prefix = "") {
    if (!given(v)) return "";
    // The value stands between single quotes, so an unescaped quote inside it would end the
    // attribute early.
    return std::string(name) + "='" + std::string(prefix) + escapeRichValue(textOf(v)) + "'";
}

std::string openFont(const yr::Value& color, const yr::Value& size) {
    // The blanks are written even when an attribute is left out, so the tag may hold two in a row.
    return "<font " + attr("color", color, "#") + " " + attr("size", size) + ">";
}

}  // namespace

bool isLegal(const yr::Value& v) { return v.isString() && !v.asString().empty(); }

std::vector<std::string> split(std::string_view text, std::string_view separators) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t start = text.find_first_not_of(separators, i);
        // Leading and repeated separators are skipped here: ",a,,b" split at "," gives "a" and
        // "b". Only separators left means the end.
        if (start == std::string_view::npos) break;
        size_t end = text.find_first_of(separators, start);
        // The last run has no separator after it and reaches to the end of the text.
        if (end == std::string_view::npos) end = text.size();
        out.emplace_back(text.substr(start, end - start));
        i = end;
    }
    return out;
}

std::string escapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Works byte by byte and does not recognise escapes already present, so escaping a text twice
    // changes it twice.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string escapeRichValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

std::optional<std::string> wrapRich(const yr::Value& text, const yr::Value& color,
                                    const yr::Value& size) {
    if (!given(text)) return std::nullopt;
    return openFont(color, size) + escapeRichText(textOf(text)) + "</font>";
}

std::optional<std::string> wrapHyperLinkRich(const yr::Value& text, const yr::Value& color,
                                             const yr::Value& size, const yr::Value& data,
                                             const yr::Value& line) {
    if (!given(text)) return std::nullopt;
    return openFont(color, size) + "<a " + attr("data", data) + " " + attr("line", line) + ">" +
           escapeRichText(textOf(text)) + "</a></font>";
}

std::optional<std::string> wrapHyperImgLinkRich(const yr::Value& image, const yr::Value& width,
                                                const yr::Value& height, const yr::Value& data) {
    if (!given(image)) return std::nullopt;
    std::string out = "<img " + attr("image", image) + " ";
    // Each optional attribute brings its own trailing blank, so one left out adds nothing.
    if (given(width)) out += attr("width", width) + " ";
    if (given(height)) out += attr("heght", height) + " ";
    if (given(data)) out += attr("data", data) + " ";
    return out + "> </img>";
}

}  // namespace stringUtils
