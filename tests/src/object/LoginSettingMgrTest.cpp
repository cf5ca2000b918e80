/*
 * Checks how stored options become volumes. A LoginSettingMgr reads the store when it is made and
 * applies the result to the audio engine, so each case fills a store first and then compares the
 * manager's volumes, 0 to 100, with the engine's, 0 to 1.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/engine/AudioEngine.h"
#include "platform/engine/UserDefault.h"
#include "src/object/manager/LoginSettingMgr.h"
#include "tests/src/TestDir.h"

namespace {

class LoginSettingMgrTest : public ::testing::Test {
protected:
    // A fresh store holding these entries (numbers as integers, "Option_InitFlag" as text).
    void store(const std::map<std::string, std::string>& entries, int n) {
        // The store is shared by the process; a new file for each n keeps the entries of one case
        // out of the next.
        auto& ud = yr::UserDefault::getInstance();
        ud.setStorePath(dir.file("store" + std::to_string(n) + ".json"));
        for (const auto& [k, v] : entries) {
            if (k == "Option_InitFlag") ud.setStringForKey(k, v);
            else ud.setIntegerForKey(k, std::stoi(v));
        }
    }
    TestDir dir;
};

TEST_F(LoginSettingMgrTest, StoredOptionsGiveTheAppliedVolumes) {
    struct Case {
        std::map<std::string, std::string> stored;
        int effects, music;
    };
    const std::map<std::string, std::string> full = {
        {"Option_InitFlag", "1"}, {"Option_MusicValue", "30"}, {"Option_VoiceValue", "80"},
        {"Option_VoiceOff", "2"}, {"Option_MusicOff", "2"}};
    // Returns a copy of the full set with one entry replaced, so a row shows the effect of that
    // option alone.
    auto with = [&](std::string k, std::string v) { auto m = full; m[k] = v; return m; };
    const Case cases[] = {
        {{}, 50, 50},                                   // nothing stored
        {full, 30, 80},                                 // effects under MusicValue, music under VoiceValue
        {with("Option_VoiceOff", "1"), 0, 80},
        {with("Option_MusicOff", "1"), 30, 0},
        {with("Option_MusicValue", "150"), 50, 80},
        {with("Option_VoiceValue", "-1"), 30, 50},
        {with("Option_MusicValue", "100"), 100, 80},
        {with("Option_MusicValue", "0"), 0, 80},
        {{{"Option_InitFlag", "1"}, {"Option_MusicValue", "30"}, {"Option_VoiceValue", "80"}}, 0, 80},
        {with("Option_InitFlag", "yes"), 50, 50},       // any other flag text: the defaults
        {with("Option_MusicOff", "7"), 30, 80},
    };
    int n = 0;
    // The names cross over: effects take MusicValue and are muted by VoiceOff, music takes
    // VoiceValue and is muted by MusicOff. A value outside 0 to 100 gives 50. With both switches
    // missing, effects are 0 but music keeps its 80.
    for (const auto& c : cases) {
        store(c.stored, ++n);
        LoginSettingMgr mgr;
        EXPECT_EQ(mgr.appliedEffectsVolume(), c.effects) << n;
        EXPECT_EQ(mgr.appliedMusicVolume(), c.music) << n;
        EXPECT_FLOAT_EQ(yr::AudioEngine::getInstance().getEffectsVolume(), c.effects / 100.0f) << n;
        EXPECT_FLOAT_EQ(yr::AudioEngine::getInstance().getBackgroundMusicVolume(), c.music / 100.0f) << n;
    }
}

TEST_F(LoginSettingMgrTest, ReadsTheStoreOnceAndSettersOnlyChangeTheRecord) {
    store({{"Option_InitFlag", "1"}, {"Option_MusicValue", "30"}, {"Option_VoiceValue", "80"},
           {"Option_VoiceOff", "2"}, {"Option_MusicOff", "2"}}, 1);
    LoginSettingMgr mgr;
    yr::UserDefault::getInstance().setIntegerForKey("Option_MusicValue", 10);
    // Still the 30 read at construction, not the 10 stored since.
    EXPECT_EQ(mgr.getVoiceValue(), 30);
    mgr.setVoiceValue(std::nullopt);
    EXPECT_EQ(mgr.getVoiceValue(), 30);
    // Changes the record only: the applied volume stays 80 and the store keeps its 2.
    mgr.setMusicOff(1);
    EXPECT_EQ(mgr.getMusicOff(), 1);
    EXPECT_EQ(mgr.appliedMusicVolume(), 80);
    EXPECT_EQ(yr::UserDefault::getInstance().getIntegerForKey("Option_MusicOff"), 2);
}

}  // namespace
