#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Value.h"

// Text helpers of the login. Lengths and characters are bytes.
namespace stringUtils {

// True only for a text that is not empty.
bool isLegal(const yr::Value& v);

// The maximal runs of bytes that are not in `separators`, in order; never an empty entry.
std::vector<std::string> split(std::string_view text, std::string_view separators);

// Rich-text markup of the native rich label. An attribute given as nil is left out; numbers are
// written in decimal. Texts are escaped ("&" "<" ">"), attribute values too ("&" "'"), so
// outside text can never open an element; plain texts come out unchanged.
//   wrapRich("abc", "ffffff", 18)  -> <font color='#ffffff' size='18'>abc</font>
// No text (nil) gives nothing.
std::optional<std::string> wrapRich(const yr::Value& text, const yr::Value& color = {},
                                    const yr::Value& size = {});
std::optional<std::string> wrapHyperLinkRich(const yr::Value& text, const yr::Value& color,
                                             const yr::Value& size, const yr::Value& data,
                                             const yr::Value& line);
std::optional<std::string> wrapHyperImgLinkRich(const yr::Value& image, const yr::Value& width = {},
                                                const yr::Value& height = {},
                                                const yr::Value& data = {});

// The escapes used above (the rich label decodes &amp; &lt; &gt; &apos;).
std::string escapeRichText(std::string_view text);
std::string escapeRichValue(std::string_view value);

}  // namespace stringUtils
