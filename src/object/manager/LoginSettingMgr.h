#pragma once
#include <optional>

#include "src/LoginGameDef.h"

// The player's stored sound options, read once and applied to the engine's audio at creation.
// Stored form (kept as earlier builds wrote it): the effects volume under "Option_MusicValue",
// the music volume under "Option_VoiceValue", effects off under "Option_VoiceOff", music off
// under "Option_MusicOff", "Option_InitFlag" "1" once written. Nothing here writes the store.
class LoginSettingMgr {
public:
    struct OptionConfig {
        int voiceValue = 50;  // sound effects 0..100
        int musicValue = 50;  // background music 0..100
        int voiceOff = Setting_checkStatus::FALSE;
        int musicOff = Setting_checkStatus::FALSE;
        bool operator==(const OptionConfig&) const = default;
    };

    LoginSettingMgr();
    ~LoginSettingMgr() { OptionConfig_.reset(); }

    void initMusic();
    // Reads the store on the first call only.
    const OptionConfig& readOptionConfig();
    static OptionConfig getDefaultOptionConfig() { return OptionConfig{}; }
    // Volumes outside 0..100 become 50; a music-off flag that is neither 1 nor 2 becomes FALSE,
    // an effects-off flag TRUE.
    static OptionConfig& checkOptionConfig(OptionConfig& c);

    int getVoiceValue() { return readOptionConfig().voiceValue; }
    int getMusicValue() { return readOptionConfig().musicValue; }
    int getVoiceOff() { return readOptionConfig().voiceOff; }
    int getMusicOff() { return readOptionConfig().musicOff; }
    // Change the kept record only; nothing is stored or applied.
    void setVoiceValue(std::optional<int> v) { set(&OptionConfig::voiceValue, v); }
    void setMusicValue(std::optional<int> v) { set(&OptionConfig::musicValue, v); }
    void setVoiceOff(std::optional<int> v) { set(&OptionConfig::voiceOff, v); }
    void setMusicOff(std::optional<int> v) { set(&OptionConfig::musicOff, v); }

    // The volumes applied by initMusic, 0..100 (0 when switched off).
    int appliedEffectsVolume() const { return appliedEffects_; }
    int appliedMusicVolume() const { return appliedMusic_; }

private:
    void set(int OptionConfig::*field, std::optional<int> v) {
        if (v) {
            readOptionConfig();
            (*OptionConfig_).*field = *v;
        }
    }
    std::optional<OptionConfig> OptionConfig_;
    int appliedEffects_ = 0;
    int appliedMusic_ = 0;
};
