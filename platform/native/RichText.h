#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Geometry.h"

namespace yr {

// One run of the rich-text markup with the style in force: text, or an image when `image` is
// set. Missing colour/size mean the label's defaults.
struct RichSegment {
    std::string text;
    std::optional<Color3B> color;
    std::optional<float> size;
    bool isLink = false;
    std::string data;  // link (or image) data handed to the owner's event handler
    bool underline = false;
    std::string image;                      // image file of an <img> element
    float imageWidth = 0, imageHeight = 0;  // 0: the picture's own size
    bool operator==(const RichSegment&) const = default;
};

// Parses the rich label's markup:
//   <font color='#rrggbb' size='18'>text</font>
//   <a data='...' line='true'>text</a>           (inside a font element, or alone)
//   <img image='file' width='w' heght='h' data='...'> </img>
// Attribute values stand in single or double quotes. Texts and values decode the entities
// &amp; &lt; &gt; &apos; &quot; and &#N; / &#xH;. A newline in a text breaks the line (kept in
// the segment's text). Malformed markup never fails: an unknown or broken tag is kept as text,
// a stray closing tag is dropped, an unclosed element ends with the text. Adjacent runs of the
// same style are merged.
std::vector<RichSegment> parseRichText(std::string_view markup);

// Decodes the entities above; an unknown entity stays as written.
std::string decodeEntities(std::string_view s);

}  // namespace yr
