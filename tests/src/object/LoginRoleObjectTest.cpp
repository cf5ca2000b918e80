/*
 * Checks that a role's profession and level select its rebirth level and count. The profession
 * picks a record name, which goes with the level to an installed lookup; a miss, or no lookup at
 * all, gives nil.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "src/object/entity/LoginRoleObject.h"

namespace {

// The lookup is shared by all role objects, so it is installed only for the lifetime of this
// guard. Left in place, it would break the test that expects none.
struct RebirthData {
    RebirthData() {
        LoginRoleObject::setRebirthLookup([](std::string_view record, const yr::Value& level) {
            struct Entry {
                const char* record;
                int level, rebirthLevel, rebirth;
            };
            static const Entry rows[] = {{"rebirthLevel_enchanter", 50, 45, 2},
                                         {"rebirthLevel_warrior", 60, 58, 3}};
            std::optional<LoginRoleObject::RebirthProperty> row;
            for (const auto& e : rows)
                if (record == e.record && level == yr::Value(e.level)) {
                    row.emplace();
                    row->rebirthLevel = e.rebirthLevel;
                    row->rebirth = e.rebirth;
                }
            return row;
        });
    }
    ~RebirthData() { LoginRoleObject::setRebirthLookup(nullptr); }
};

LoginRoleObject roleOf(const yr::Value& profession, const yr::Value& level) {
    LoginRoleObject r;
    r.setProfession(profession);
    r.setLevel(level);
    return r;
}

TEST(LoginRoleObject, RebirthByProfessionAndLevel) {
    RebirthData data;
    struct Case {
        yr::Value profession, level, rebirthLevel, rebirthCount;
    } cases[] = {
        {2, 50, 45, 2},
        {1, 60, 58, 3},
        {3, 50, {}, {}},  // the record lacks that level
        {4, 50, {}, {}},  // no record for that profession
        {"2", 50, {}, {}},
        {2, {}, {}, {}},
    };
    // Profession 2 at level 50 asks for "rebirthLevel_enchanter" and gets 45 and 2. The text "2"
    // is not taken for the number 2, and a nil level matches no row.
    for (const auto& c : cases) {
        auto r = roleOf(c.profession, c.level);
        EXPECT_EQ(r.getRebirthLevel(), c.rebirthLevel) << c.profession.toString();
        EXPECT_EQ(r.getRebirthCount(), c.rebirthCount) << c.profession.toString();
    }
}

TEST(LoginRoleObject, FreshObjectGivesNothing) {
    RebirthData data;
    LoginRoleObject r;
    for (const auto* v : {&r.getCharacterId(), &r.getName(), &r.getProfession(), &r.getGender(),
                          &r.getLevel()})
        EXPECT_TRUE(v->isNil());
    EXPECT_TRUE(r.getRebirthLevel().isNil());
    EXPECT_TRUE(r.getRebirthCount().isNil());
}

TEST(LoginRoleObject, MissingRebirthModuleGivesNothingWithALogLine) {
    // No RebirthData here, so the single getter call below must account for the single log line.
    auto r = roleOf(2, 50);
    yr::LogCapture log;
    EXPECT_TRUE(r.getRebirthLevel().isNil());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("rebirth data is not loaded"));
}

}  // namespace
