#pragma once
#include "src/data/DataList.h"

namespace GameData {

// The random-name lists of role creation: surnames and the given names by gender. Released when
// the game is entered (LoginManager::removeUserNameInfo) and loaded again by the next draw.
DataList& familyName();
DataList& maleName();
DataList& femaleName();

}  // namespace GameData
