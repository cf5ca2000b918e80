#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Value.h"
#include "src/utils/PropertyTable.h"

// Thin accessors into the main game scripts (docs/main-game.md). Each call is made only when the
// scripts define the function it uses; otherwise it gives nothing.
namespace MainGame {

struct Hero {
    yr::Value id;
    PropertyTable props;
};

// MainGame_getHero() -> heroId, {key1, value1, key2, value2, ...}
std::optional<Hero> getHero();
// MainGame_getVipLevel() -> number
std::optional<int64_t> getVipLevel();
// G_getProfessionNameById(id) -> text
std::optional<std::string> getProfessionNameById(int64_t id);
// MainGame_getKeywordRows() -> {{keyWord, keyTerm}, ...}  (GameData.Keyword)
std::vector<std::pair<std::string, std::string>> getKeywordRows();

}  // namespace MainGame
