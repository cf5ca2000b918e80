#pragma once
#include "src/data/DataList.h"

namespace GameData {

// Forbidden words of role names (empty entries are left out at load). Kept for the whole run.
DataList& Keyword();
// Forbidden words meant for guild names; nothing in the login reads them.
DataList& Keyword_gonghui();

}  // namespace GameData
