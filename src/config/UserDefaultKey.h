/*
 * Fixes the texts under which settings are kept in the user defaults as compile-time constants, so
 * that code saving a value and code loading it share one spelling. Being inline, the constants can
 * be included by many source files without clashing definitions. all() serves code that has to
 * walk the whole set instead of naming one key.
 */
#pragma once
#include <string>
#include <vector>

// Names of the user-default entries; every value equals its name. "Login_Password" is only ever
// written as "" (the password lives in the credential store).
namespace Config::UserDefaultKey {

// The text, not the constant's name, identifies the stored value: with a changed text, values
// saved under the old one are no longer found. These are plain pointers, so == compares addresses;
// compare contents through std::string or std::string_view.
inline constexpr const char* Login_UserName = "Login_UserName";
inline constexpr const char* Login_Password = "Login_Password";
inline constexpr const char* Server_LastTimeServerIp = "Server_LastTimeServerIp";
inline constexpr const char* Server_LastTimeServerPort = "Server_LastTimeServerPort";
inline constexpr const char* Recent_Server = "Recent_Server";
inline constexpr const char* Recent_Id = "Recent_Id";
inline constexpr const char* Option_MusicValue = "Option_MusicValue";
inline constexpr const char* Option_VoiceValue = "Option_VoiceValue";
inline constexpr const char* Option_MusicOff = "Option_MusicOff";
inline constexpr const char* Option_VoiceOff = "Option_VoiceOff";
inline constexpr const char* Option_InitFlag = "Option_InitFlag";
inline constexpr const char* Option_IsShowOtherPlayer = "Option_IsShowOtherPlayer";
inline constexpr const char* Option_IsShowEffect = "Option_IsShowEffect";
inline constexpr const char* Option_IsShowPlayerName = "Option_IsShowPlayerName";
inline constexpr const char* Option_IsShowPlayerWing = "Option_IsShowPlayerWing";
inline constexpr const char* Option_autoMoveToCity = "Option_autoMoveToCity";
inline constexpr const char* Handup_MP_AutoAdd = "Handup_MP_AutoAdd";
inline constexpr const char* Handup_HP_AutoAdd = "Handup_HP_AutoAdd";
inline constexpr const char* Handup_SkillList = "Handup_SkillList";
inline constexpr const char* Handup_ConfigInited = "Handup_ConfigInited";
inline constexpr const char* Cur_Version_Key = "Cur_Version_Key";
inline constexpr const char* InstallType_Key = "InstallType_Key";

// The 22 keys in table order.
const std::vector<std::string>& all();

}  // namespace Config::UserDefaultKey
