/*
 * Checks the typed accessors that PropertyDictionary puts over a plain PropertyTable. A getter
 * gives 0 for a missing numeric key and "" for a missing text key; a setter stores the value as it
 * is or, for nil, removes the key.
 */
#include <gtest/gtest.h>

#include "src/utils/PropertyDictionary.h"

namespace {

using PD = PropertyDictionary;

TEST(PropertyDictionary, MissingKeysReadAsTheirKindsDefault) {
    // Const, so a default can only be returned and not stored by the read.
    const PropertyTable empty;
    // Numeric and string keys, misspelled ones and the 64-bit keys included.
    EXPECT_EQ(PD::get_level(empty), yr::Value(0));
    EXPECT_EQ(PD::get_HP(empty), yr::Value(0));
    EXPECT_EQ(PD::get_girdWidth(empty), yr::Value(0));
    EXPECT_EQ(PD::get_attachGorupRuleType(empty), yr::Value(0));
    EXPECT_EQ(PD::get_strengTheningCount(empty), yr::Value(0));
    EXPECT_EQ(PD::get_weaponModleId(empty), yr::Value(0));
    EXPECT_EQ(PD::get_lastLoginTime(empty), yr::Value(0));
    EXPECT_EQ(PD::get_birthday(empty), yr::Value(0));
    EXPECT_EQ(PD::get_name(empty), yr::Value(""));
    EXPECT_EQ(PD::get_sceneRefId(empty), yr::Value(""));
    EXPECT_EQ(PD::get_buffSourece(empty), yr::Value(""));
    EXPECT_EQ(PD::get_targetID(empty), yr::Value(""));
    // A text key in spite of its name, so its default is "" and not 0.
    EXPECT_EQ(PD::get_vipRewardLevel(empty), yr::Value(""));
    EXPECT_EQ(PD::get_talisRefId(empty), yr::Value(""));
}

TEST(PropertyDictionary, EveryKeyHasAccessorsOfItsKind) {
    int numeric = 0, text = 0;
    for (const auto& k : protocol::kPropertyKeys)
        (protocol::isTextKind(k.kind) ? text : numeric)++;
    // 268 keys of the dictionary (215 numeric, 53 text) and birthday.
    EXPECT_EQ(numeric, 216);
    // Together 269 keys; adding a key or changing its kind has to change these totals.
    EXPECT_EQ(text, 53);
}

TEST(PropertyDictionary, SettersStoreAndNilRemoves) {
    PropertyTable t;
    PD::set_level(t, 5);
    EXPECT_EQ(PD::get_level(t), yr::Value(5));
    PD::set_level(t, yr::Value());
    EXPECT_EQ(t.count("level"), 0u);
    EXPECT_EQ(PD::get_level(t), yr::Value(0));
    PD::set_wingLevel(t, 3);
    EXPECT_EQ(PD::getProperty(t, "wingLevel"), yr::Value(3));
    EXPECT_EQ(PD::get_equipLevel(t), yr::Value(0));  // each accessor reads its own key only
}

TEST(PropertyDictionary, ValuesOfTheOtherKindComeBackUnchanged) {
    PropertyTable t;
    // Neither setter nor getter checks or converts the kind: the number 7 comes back as 7, not as
    // "7" or the default.
    PD::set_name(t, 7);
    PD::set_level(t, "forty");
    EXPECT_EQ(PD::get_name(t), yr::Value(7));
    EXPECT_EQ(PD::get_level(t), yr::Value("forty"));
}

TEST(PropertyDictionary, NamesThatAreNoTextReadNilAndWriteNothing) {
    // The text key "12" is there to catch a conversion: if the number 12 became text, the read
    // would give 1 and the write would turn it into 2.
    PropertyTable t{{"12", yr::Value(1)}};
    EXPECT_TRUE(PD::getProperty(t, yr::Value(12)).isNil());
    PD::setProperty(t, yr::Value(12), yr::Value(2));
    EXPECT_EQ(t.size(), 1u);
    EXPECT_EQ(PD::getProperty(t, yr::Value("12")), yr::Value(1));
    // A key without an accessor has no default.
    EXPECT_TRUE(PD::getProperty(t, "noSuchKey").isNil());
}

}  // namespace
