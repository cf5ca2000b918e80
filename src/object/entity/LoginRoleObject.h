#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "platform/engine/Value.h"
#include "src/common/BaseObj.h"

// One role of the account on the chosen game server, as the role-list reply gives it. The
// role's id is a field of its own; the base's property table, id and refId are not used.
class LoginRoleObject : public BaseObj {
public:
    // The rebirth row of a role: the main game's GameData.RebirthLevel[record].levelData[level]
    // .property, with the numbers rebirthLevel and rebirth.
    struct RebirthProperty {
        yr::Value rebirthLevel;
        yr::Value rebirth;
    };
    // Looks a row up in the main game's rebirth data; nothing when the record or level has none.
    using RebirthLookup =
        std::function<std::optional<RebirthProperty>(std::string_view record, const yr::Value& level)>;
    // Installed by the script side once the main game's rebirth data module is loaded; without
    // it every rebirth lookup gives nothing (with a log line).
    static void setRebirthLookup(RebirthLookup lookup);

    void setCharacterId(const yr::Value& v) { characterId_ = v; }
    const yr::Value& getCharacterId() const { return characterId_; }
    void setName(const yr::Value& v) { name_ = v; }
    const yr::Value& getName() const { return name_; }
    void setProfession(const yr::Value& v) { profession_ = v; }
    const yr::Value& getProfession() const { return profession_; }
    void setGender(const yr::Value& v) { gender_ = v; }
    const yr::Value& getGender() const { return gender_; }
    void setLevel(const yr::Value& v) { level_ = v; }
    const yr::Value& getLevel() const { return level_; }

    // The row for this role's profession (1 "rebirthLevel_warrior", 2 "rebirthLevel_enchanter",
    // 3 "rebirthLevel_warlock") and level, or nothing.
    std::optional<RebirthProperty> getRebirthProperty() const;
    yr::Value getRebirthLevel() const;  // nil when there is no row
    yr::Value getRebirthCount() const;  // nil when there is no row

private:
    yr::Value characterId_, name_, profession_, gender_, level_;
};
