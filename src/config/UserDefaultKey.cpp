/*
 * Gathers the user-default key names into one list, built on the first call and returned by
 * reference after that.
 */
#include "src/config/UserDefaultKey.h"

namespace Config::UserDefaultKey {

const std::vector<std::string>& all() {
    // The list is kept by hand: a key constant is part of it only when it is named here.
    static const std::vector<std::string> keys = {
        Login_UserName,
        Login_Password,
        Server_LastTimeServerIp,
        Server_LastTimeServerPort,
        Recent_Server,
        Recent_Id,
        Option_MusicValue,
        Option_VoiceValue,
        Option_MusicOff,
        Option_VoiceOff,
        Option_InitFlag,
        Option_IsShowOtherPlayer,
        Option_IsShowEffect,
        Option_IsShowPlayerName,
        Option_IsShowPlayerWing,
        Option_autoMoveToCity,
        Handup_MP_AutoAdd,
        Handup_HP_AutoAdd,
        Handup_SkillList,
        Handup_ConfigInited,
        Cur_Version_Key,
        InstallType_Key,
    };
    return keys;
}

}  // namespace Config::UserDefaultKey
