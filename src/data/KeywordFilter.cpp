/*
 * Keeps one DataList per forbidden-word file, created at first call and read at first require().
 */
#include "src/data/KeywordFilter.h"

namespace GameData {

DataList& Keyword() {
    static DataList list("data/KeywordFilter.json", true);
    return list;
}

DataList& Keyword_gonghui() {
    static DataList list("data/keywordFilter_gonghui.json", true);
    return list;
}

}  // namespace GameData
