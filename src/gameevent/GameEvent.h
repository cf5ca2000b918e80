#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The login's game-event names (each value equals its name), and the run-time table that the
// main game scripts extend with their own names.
namespace GameEvent {

inline constexpr const char* EventErrorCode = "EventErrorCode";
inline constexpr const char* EVENT_LOGIN_UI = "EVENT_LOGIN_UI";
inline constexpr const char* EVENT_SELECT_ROLE_UI = "EVENT_SELECT_ROLE_UI";
inline constexpr const char* EVENT_CREATE_ROLE_UI = "EVENT_CREATE_ROLE_UI";
inline constexpr const char* EVENT_REGISTERACCOUNT_UI = "EVENT_REGISTERACCOUNT_UI";
inline constexpr const char* EVENT_ACCOUNTSECURITY_UI = "EVENT_ACCOUNTSECURITY_UI";
inline constexpr const char* EVENT_SELECTALLSERVER_UI = "EVENT_SELECTALLSERVER_UI";
inline constexpr const char* EVENT_SELECTSIGNSERVER_UI = "EVENT_SELECTSIGNSERVER_UI";
inline constexpr const char* EventOpenRoleView = "EventOpenRoleView";
inline constexpr const char* EventHideRoleView = "EventHideRoleView";
inline constexpr const char* EventHideAllUI = "EventHideAllUI";
inline constexpr const char* EventSaveUserNameAndPwd = "EventSaveUserNameAndPwd";
inline constexpr const char* EventBridgeAuth = "EventBridgeAuth";
inline constexpr const char* EventShowGetServerListHUD = "EventShowGetServerListHUD";
inline constexpr const char* EventGetServerListState = "EventGetServerListState";
inline constexpr const char* EventUpdateHeroName = "EventUpdateHeroName";
inline constexpr const char* EventSelectServer = "EventSelectServer";
inline constexpr const char* EventSaveLastTimeServer = "EventSaveLastTimeServer";
inline constexpr const char* EventDownload = "EventDownload";
inline constexpr const char* EventResoursesUpdate = "EventResoursesUpdate";
inline constexpr const char* EventPatch = "EventPatch";
inline constexpr const char* EventTipsInsert = "EventTipsInsert";
inline constexpr const char* EventPickLootItem = "EventPickLootItem";
inline constexpr const char* EventSystemTipsUpdate = "EventSystemTipsUpdate";
inline constexpr const char* EventPeerIdNotExit = "EventPeerIdNotExit";
inline constexpr const char* EventUpdateQuickSkillViewSuccess = "EventUpdateQuickSkillViewSuccess";
inline constexpr const char* EventCloseInit = "EventCloseInit";
inline constexpr const char* EventRemoveRoleBtn = "EventRemoveRoleBtn";
inline constexpr const char* EventDeleteRole = "EventDeleteRole";
inline constexpr const char* EventCreateRole = "EventCreateRole";
inline constexpr const char* EventHeroEnterGame = "EventHeroEnterGame";
inline constexpr const char* EventHeroLeaveGame = "EventHeroLeaveGame";
inline constexpr const char* EventReconnect = "EventReconnect";

// The 33 names of the login, in table order.
const std::vector<std::string>& loginNames();

// The name as the table holds it at this moment, or nothing. Names of the main game (such as
// "EVENT_MAIN_UI") are found only after the main game scripts added them.
std::optional<std::string> lookup(std::string_view name);
// Adds a name (value equal to the name); the main game scripts call this through the script API.
void add(std::string_view name);
// Where names that the main game added on its side are looked up (its script table), after
// the table above.
void setExternalLookup(std::function<std::optional<std::string>(std::string_view)> fn);
// Back to the login's own 33 names (a new run in tests).
void reset();

}  // namespace GameEvent
