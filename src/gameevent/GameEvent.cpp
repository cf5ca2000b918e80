/*
 * Answers whether an event name is known, from a set that starts with the login's names and grows
 * through add(). lookup() falls back to the external function when the set has no match. Both
 * pieces of state sit in local statics, so they are ready whenever the first call comes.
 */
#include "src/gameevent/GameEvent.h"

#include <set>

namespace GameEvent {
namespace {

// std::less<> lets find() take a string_view without building a string.
std::set<std::string, std::less<>>& table() {
    static std::set<std::string, std::less<>> t(loginNames().begin(), loginNames().end());
    return t;
}

std::function<std::optional<std::string>(std::string_view)>& external() {
    static std::function<std::optional<std::string>(std::string_view)> fn;
    return fn;
}

}  // namespace

void setExternalLookup(std::function<std::optional<std::string>(std::string_view)> fn) {
    // Replaces the earlier function; an empty one turns the fallback off.
    external() = std::move(fn);
}

const std::vector<std::string>& loginNames() {
    static const std::vector<std::string> names = {
        EventErrorCode, EVENT_LOGIN_UI, EVENT_SELECT_ROLE_UI, EVENT_CREATE_ROLE_UI,
        EVENT_REGISTERACCOUNT_UI, EVENT_ACCOUNTSECURITY_UI, EVENT_SELECTALLSERVER_UI,
        EVENT_SELECTSIGNSERVER_UI, EventOpenRoleView, EventHideRoleView, EventHideAllUI,
        EventSaveUserNameAndPwd, EventBridgeAuth, EventShowGetServerListHUD,
        EventGetServerListState, EventUpdateHeroName, EventSelectServer, EventSaveLastTimeServer,
        EventDownload, EventResoursesUpdate, EventPatch, EventTipsInsert, EventPickLootItem,
        EventSystemTipsUpdate, EventPeerIdNotExit, EventUpdateQuickSkillViewSuccess,
        EventCloseInit, EventRemoveRoleBtn, EventDeleteRole, EventCreateRole, EventHeroEnterGame,
        EventHeroLeaveGame, EventReconnect,
    };
    return names;
}

std::optional<std::string> lookup(std::string_view name) {
    auto it = table().find(name);
    // The set is asked first, so the external function cannot override a name held here.
    if (it != table().end()) return *it;
    if (external()) return external()(name);
    return std::nullopt;
}

void add(std::string_view name) {
    if (!name.empty()) table().emplace(name);
}

// Only the set is restored; the external function stays in place.
void reset() { table() = std::set<std::string, std::less<>>(loginNames().begin(), loginNames().end()); }

}  // namespace GameEvent
