/*
 * Loads the player's sound options and sets the engine's volumes from them. The constructor runs
 * initMusic, which calls readOptionConfig; that fills the cached record from defaults or from the
 * checked store, and later reads return the cache.
 */
#include "src/object/manager/LoginSettingMgr.h"

#include "platform/engine/AudioEngine.h"
#include "platform/engine/UserDefault.h"
#include "src/config/UserDefaultKey.h"

namespace Key = Config::UserDefaultKey;

LoginSettingMgr::LoginSettingMgr() { initMusic(); }

void LoginSettingMgr::initMusic() {
    const OptionConfig& c = readOptionConfig();
    // An off switch applies volume 0 but leaves the stored level in the record. A level of 70
    // reaches the engine as 0.7.
    appliedEffects_ = c.voiceOff == Setting_checkStatus::TRUE ? 0 : c.voiceValue;
    appliedMusic_ = c.musicOff == Setting_checkStatus::TRUE ? 0 : c.musicValue;
    auto& audio = yr::AudioEngine::getInstance();
    audio.setEffectsVolume(static_cast<float>(appliedEffects_) / 100.0f);
    audio.setBackgroundMusicVolume(static_cast<float>(appliedMusic_) / 100.0f);
}

const LoginSettingMgr::OptionConfig& LoginSettingMgr::readOptionConfig() {
    if (OptionConfig_) return *OptionConfig_;
    auto& store = yr::UserDefault::getInstance();
    OptionConfig c = getDefaultOptionConfig();
    // Without this mark the stored numbers are ignored and the defaults stand.
    if (store.getStringForKey(Key::Option_InitFlag) == "1") {
        c.voiceValue = store.getIntegerForKey(Key::Option_MusicValue);
        c.musicValue = store.getIntegerForKey(Key::Option_VoiceValue);
        c.voiceOff = store.getIntegerForKey(Key::Option_VoiceOff);
        c.musicOff = store.getIntegerForKey(Key::Option_MusicOff);
        checkOptionConfig(c);
    }
    OptionConfig_ = c;
    return *OptionConfig_;
}

LoginSettingMgr::OptionConfig& LoginSettingMgr::checkOptionConfig(OptionConfig& c) {
    auto volume = [](int& v) {
        if (v < 0 || v > 100) v = 50;
    };
    // A stored 0 is neither flag value, so it takes the fallback: music stays on, effects go off.
    auto flag = [](int& f, int fallback) {
        if (f != Setting_checkStatus::TRUE && f != Setting_checkStatus::FALSE) f = fallback;
    };
    volume(c.voiceValue);
    volume(c.musicValue);
    flag(c.musicOff, Setting_checkStatus::FALSE);
    flag(c.voiceOff, Setting_checkStatus::TRUE);
    return c;
}
