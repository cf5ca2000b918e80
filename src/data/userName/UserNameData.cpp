/*
 * Keeps one shared DataList per name file; empty entries stay in, since dropEmpty is left at its
 * default.
 */
#include "src/data/userName/UserNameData.h"

namespace GameData {

DataList& familyName() {
    static DataList list("data/userName/familyName.json");
    return list;
}

DataList& maleName() {
    static DataList list("data/userName/maleName.json");
    return list;
}

DataList& femaleName() {
    static DataList list("data/userName/femaleName.json");
    return list;
}

}  // namespace GameData
