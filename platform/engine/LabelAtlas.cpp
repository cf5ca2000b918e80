/*
 * Builds one quad per visible character from a picture of equal cells. create checks the cell size
 * and loads the picture before the first relayout, which divides by that size and reads page 0;
 * the inherited draw then paints the quads.
 */
#include "platform/engine/LabelAtlas.h"

#include "platform/engine/Log.h"
#include "platform/engine/TextLayout.h"
#include "platform/engine/TextureCache.h"

namespace yr {

LabelAtlas::Ptr LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                                   int itemWidth, int itemHeight, int startChar) {
    if (itemWidth <= 0 || itemHeight <= 0) {
        log("[ERROR] LabelAtlas: bad cell size for " + charMapFile);
        return nullptr;
    }
    auto tex = TextureCache::getInstance().addImage(charMapFile);
    if (!tex) {
        log("[ERROR] LabelAtlas: cannot load " + charMapFile);
        return nullptr;
    }
    auto l = std::make_shared<LabelAtlas>();
    l->pages_.push_back(std::move(tex));
    l->itemW_ = itemWidth;
    l->itemH_ = itemHeight;
    l->start_ = startChar;
    l->text_ = text;
    l->relayout();
    return l;
}

void LabelAtlas::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void LabelAtlas::relayout() {
    quads_.clear();
    const Texture2D& t = *pages_[0];
    // Integer division leaves out partial cells at the right and bottom edges.
    int cols = t.getPixelsWide() / itemW_, rows = t.getPixelsHigh() / itemH_;
    std::u32string cps = decodeUtf8(text_);
    int x = 0;
    for (char32_t c : cps) {
        long idx = long(c) - start_;
        if (idx >= 0 && cols > 0 && idx < long(cols) * rows) {
            // With start 48 ('0'), 4 columns, 3 rows and cells of 10 by 16, '6' has index 6:
            // column 2, row 1, source corner (20, 16).
            int col = int(idx % cols), row = int(idx / cols);
            quads_.push_back(Quad{0,
                                  Rect(float(col * itemW_), float(row * itemH_), float(itemW_),
                                       float(itemH_)),
                                  Rect(float(x), 0, float(itemW_), float(itemH_))});
        }
        // Advances for characters without a cell too, which keeps the later ones in their columns.
        x += itemW_;
    }
    setContentSize(Size(float(x), float(itemH_)));
}

}  // namespace yr
