/*
 * Handles the server's login-stage replies: general results, the role list and role deletion.
 * onLoginResult reads a request id and an error code, records them, fires the error-code event and
 * then runs the first matching rule of a fixed table, whose last row passes everything left to
 * onCommonResult. The role messages are read in full before the shared role list is changed, and
 * then the matching screen or event follows. Effects reach the rest of the program through the
 * event system, the login UI and calls into the main game.
 */
#include "src/actionEvent/LoginActionHandler.h"

#include <chrono>
#include <ctime>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/YRGameAnalyzer.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRLoginManager.h"
#include "protocol/MessageIds.h"
#include "src/LoginWorld.h"
#include "src/SdkRoleReport.h"
#include "src/common/GlobalFlags.h"
#include "src/config/LoginWords.h"
#include "src/data/GameDataCode.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/entity/LoginRoleObject.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginUi.h"
#include "src/object/manager/ServerMgr.h"
#include "src/object/manager/StatisticsMgr.h"
#include "src/object/res/ResManager.h"
#include "src/scene/SceneManager.h"
#include "src/utils/PropertyDictionary.h"
#include "src/utils/PropertyDictionaryReader.h"

namespace {

using yr::Value;
using A = protocol::ActionEvents;
using R = LoginActionHandler::Result;
using H = LoginActionHandler;

LoginUi& ui() { return LoginUi::current(); }
MainGameCalls& game() { return MainGameCalls::current(); }

// Without an event system the event is dropped, not queued for later.
void fire(const std::string& name, const yr::ValueList& args = {}) {
    if (GlobalEventSystem) GlobalEventSystem->Fire(name, args);
}
// An event of the main game: fired only while the event table holds its name.
void fireMain(const char* name, const yr::ValueList& args = {}) {
    if (auto n = GameEvent::lookup(name)) fire(*n, args);
}
void tipWord(int id) {
    if (auto t = Config::LoginWords.get(id)) ui().tip(std::string(*t));
}
void tipCode(int64_t code) {
    if (auto t = GameData::Code.text(static_cast<uint64_t>(code))) ui().tip(std::string(*t));
}
void hideBoth() {
    ui().hideLoadingSence();
    ui().hideLoadingHUD();
}
// Gives the unsigned reading of a negative code so that it can be compared with the hex literals:
// -2147483644 + 4294967296 = 2147483652, which is 0x80000004.
int64_t secondForm(int32_t errCode) { return errCode >= 0 ? errCode : errCode + (int64_t{1} << 32); }

// The id is captured by value, so the test stays valid inside the static rule table.
auto req(int id) {
    return [id](const R& r) { return r.requestId == id; };
}
// A rule that fires a main-game event on success (exact: only errCode 0).
H::Rule fireOnOk(const char* name, int id, const char* event, bool exact = false) {
    // The rule keeps the event pointer and not a copy of its text, so the name passed in must live
    // as long as the program, as a string literal does.
    return {name, req(id), [event, exact](H&, const R& r) {
                if (exact ? r.errCode == 0 : r.errCode >= 0) fireMain(event);
            }};
}
H::Rule firePayIndexOnOk(const char* name, int id, const char* event, const char* getter) {
    return {name, req(id), [event, getter](H&, const R& r) {
                // The event name is looked up before the main game is asked for the index, so no
                // call is made for an event that does not exist.
                if (r.errCode < 0 || !GameEvent::lookup(event)) return;
                auto index = game().first(MainGameOp::payIndex, {Value(getter)});
                // If the main game gives no index, no event is fired.
                if (index) fireMain(event, {*index});
            }};
}
H::Rule chatRule(int id) {
    // Fires on failure as well as success; the flag tells the listener which it was.
    return {"chat", req(id), [](H&, const R& r) { fireMain("EventResetMessage", {Value(r.errCode >= 0)}); }};
}

}  // namespace

// Order matters, because onLoginResult stops at the first match. "common" matches everything, so a
// row placed after it would never run. A row that matches by request id alone also takes that
// request's failures, which then get no common handling: a C2G_Charactor_Get answered with
// 0x80000004 is only logged here and does not show tip 310.
const std::vector<H::Rule>& LoginActionHandler::resultRules() {
    static const std::vector<Rule> rules = {
        {"userAuth", req(A::C2G_User_Auth),
         [](H& h, const R& r) {
             if (r.errCode >= 0) {
                 if (auto* lm = h.services_.loginManager()) lm->handleUseAuthSuccess();
             } else {
                 yr::log("loginAuthResult errCode:" + std::to_string(r.errCode));
             }
         }},
        {"recharge", [](const R& r) { return r.code == 0x80000AF9LL; },
         [](H&, const R&) { game().call(MainGameOp::gotoRechargeView); }},
        {"charactorGet", req(A::C2G_Charactor_Get),
         [](H& h, const R& r) {
             // Shares the screen step with onCharacterGet but leaves the stored role list as it
             // is.
             if (r.code == 0x80000008LL) h.onEnterSelectRoleView();
             else if (r.code == 0x80000195LL) fireMain("EventHeroUnusualRevieve");
             else yr::log("loginCharactorGetResult errCode:" + std::to_string(r.errCode));
         }},
        {"charactorLogin", req(A::C2G_Charactor_Login),
         [](H&, const R& r) {
             if (r.code == 0x80000008LL) {
                 fire(GameEvent::EVENT_SELECT_ROLE_UI);
                 ui().hideLoadingSence();
             } else {
                 yr::log("loginCharactorGetResult errCode:" + std::to_string(r.errCode));
             }
         }},
        {"mailPickup", req(A::C2G_Mail_Pickup),
         [](H&, const R& r) {
             // Hidden before the result is looked at, so the loading display goes away on failure
             // too.
             ui().hideLoadingHUD();
             if (r.errCode >= 0) {
                 fireMain("EventMailPickupSuccess");
                 tipWord(8011);
             } else if (r.code == 0x80000548LL) {
                 tipWord(8013);
             }
         }},
        {"mount",
         [](const R& r) { return r.requestId > protocol::kMountRequestAbove && r.requestId < protocol::kMountRequestBelow; },
         [](H& h, const R& r) { h.onMountResult(r.requestId, r.errCode); }},
        {"useSkill",
         [](const R& r) {
             // Only these three codes match. Other results of the same request go on down the
             // table and normally end in "common".
             return r.requestId == A::C2G_UseSkill &&
                    (r.code == 0x80000137LL || r.code == 0x80000134LL || r.code == 0x80000132LL);
         },
         [](H&, const R&) { game().call(MainGameOp::switchTarget); }},
        {"advancedReward", req(A::C2G_Advanced_GetReward),
         [](H&, const R& r) {
             // A failure ends here without a tip, since the rule has already matched and no later
             // one is tried.
             if (r.errCode < 0) return;
             tipWord(13409);
             fireMain("EventGetAwardSuccess");
         }},
        {"levelUpAward", req(A::C2G_Get_LevelUpAward),
         [](H&, const R& r) {
             if (r.errCode < 0) return;
             tipWord(13409);
             fireMain("EventGetQuickUpLevelAwardSuccess");
         }},
        {"faction", [](const R& r) { return r.requestId == A::C2G_AssembleFactionActionEvent && r.errCode < 0; },
         [](H&, const R& r) { tipCode(r.code); }},
        firePayIndexOnOk("totalRecharge", A::C2G_OA_TotalRechargeGiftReceiveEvent, "EventReceivePayGiftBag",
                         "getPayReceiveIndex"),
        fireOnOk("firstRecharge", A::C2G_OA_FirstRechargeGiftReceive, "EventHaveReceiveFirstPayGiftBag"),
        firePayIndexOnOk("everyRecharge", A::C2G_OA_EveryRechargeGiftReceiveEvent, "EventReceiveEveryDayPayBag",
                         "getPayReceiveIndex"),
        firePayIndexOnOk("intervalConsume", A::C2G_OA_IntervalConsumeReceiveEvent, "EventReceiveIntervalPayGiftBag",
                         "getIntervalConsumeReceiveIndex"),
        firePayIndexOnOk("weekConsume", A::C2G_OA_WeekConsumeGiftReceiveEvent, "EventReceiveEveryWeekPayGiftBag",
                         "getEveryWeekConsumeReceiveIndex"),
        firePayIndexOnOk("dayConsume", A::C2G_OA_DayConsumeGiftReceiveEvent, "EventReceiveEveryDayPayGiftBag",
                         "getEveryDayConsumeReceiveIndex"),
        fireOnOk("leaveWorld", A::C2G_Player_LeaveWorld, "EventBackToSelectRoleView"),
        fireOnOk("gmMail", A::C2G_GMMail_Send, "EventSendGmMailSucc", true),
        fireOnOk("sevenLogin", A::C2G_SevenLogin_HadReceive, "EventReceiveAward", true),
        fireOnOk("putdownSkill", A::C2G_SetPutdownSkill, GameEvent::EventUpdateQuickSkillViewSuccess, true),
        chatRule(A::C2G_Chat_Current_Scene),
        chatRule(A::C2G_Chat_World),
        chatRule(A::C2G_Chat_Bugle),
        chatRule(A::C2G_Chat_Society),
        chatRule(A::C2G_Chat_Private),
        {"talisman", req(A::C2G_Talisman_Active), [](H&, const R&) { game().call(MainGameOp::requestTalismanList); }},
        fireOnOk("achievement", A::C2G_Achievement_GetAllReward, "EventResetButtonState"),
        {"bagCellEmpty", [](const R& r) { return r.code == 0x80000322LL; },
         [](H&, const R&) {
             // Matched by code and not by request, so this row sees only results that no row above
             // has claimed.
             yr::log("result 0x80000322: the bag cell holds no item");
             fireMain("EventForceUpdateBagView");
         }},
        {"secondCharge", req(A::C2G_OA_SecondChargeGiftReceive),
         [](H&, const R& r) {
             // Only an exact 0 asks for the list again; a positive code does nothing.
             if (r.errCode == 0) game().call(MainGameOp::requestNewMarketingList);
         }},
        {"common", [](const R&) { return true; }, [](H& h, const R& r) { h.onCommonResult(r.requestId, r.errCode); }},
    };
    return rules;
}

// The fallback for results no other rule took. The small table is tried first, and a hit ends the
// method after hiding both loading displays; the last steps are for codes not in it.
void LoginActionHandler::onCommonResult(int requestId, int32_t errCode) {
    int64_t code = secondForm(errCode);
    yr::log("msgId:" + std::to_string(requestId) + "  errCode:" + std::to_string(code));
    struct Row {
        int64_t code;
        int word;            // tip text, 0 = none
        const char* event;   // event to fire, nullptr = none
    };
    static const Row rows[] = {
        {0x80000004LL, 310, nullptr}, {0x80000005LL, 311, nullptr},
        {0x80000006LL, 0, GameEvent::EventUpdateHeroName}, {0x8000000CLL, 349, nullptr},
        {0x80000007LL, 313, nullptr}, {0x80000388LL, 0, GameEvent::EventPeerIdNotExit},
        {0x8000038ALL, 0, nullptr},
    };
    for (const auto& row : rows) {
        // A row may have a tip, an event or neither: 0x8000038A only hides the loading displays.
        if (row.code != code) continue;
        if (row.word) tipWord(row.word);
        if (row.event) fire(row.event);
        hideBoth();
        return;
    }
    // A refused creation of any other code leaves the creation screen usable too.
    if (requestId == A::C2G_Charactor_Reg && errCode != 0) hideBoth();
    // Both ends of the range are included, and the text comes from the game's code table and not
    // from the login words. Other codes have only the log line.
    if (code >= 0x80000641LL && code <= 0x80000648LL) tipCode(code);
}

void LoginActionHandler::onMountResult(int requestId, int32_t errCode) {
    int64_t code = secondForm(errCode);
    yr::log("msgId:" + std::to_string(requestId) + "  errCode:" + std::to_string(code));
    static const std::pair<int64_t, int> tips[] = {
        {0x8000044DLL, 1047}, {0x8000044ELL, 1048}, {0x8000044FLL, 1049}, {0x80000450LL, 1050},
        {0x80000452LL, 1052}, {0x80000453LL, 1053}, {0x80000454LL, 1054}, {0x80000455LL, 1055},
        {0x80000456LL, 1058},
    };
    // A code without a row, such as 0x80000451, is logged but shows no tip. Success takes the same
    // path, as every row holds an error code.
    for (const auto& [c, w] : tips)
        if (c == code) return tipWord(w);
}

// Overwrites the one global record of the last result code. The caller passes the time in, so the
// record uses the same clock as the services.
void LoginActionHandler::saveErrorInfo(const Value& v, int64_t now) {
    // A value that is not a number leaves the previous record as it was.
    if (!v.isNumber()) return;
    g_lastErrorInfo.time = now;
    std::time_t t = static_cast<std::time_t>(now);
    char buf[64] = {};
    // The buffer starts zeroed, so if the time cannot be converted the stored text is empty.
    if (std::tm tm{}; localtime_r(&t, &tm)) std::strftime(buf, sizeof buf, "%c", &tm);
    g_lastErrorInfo.timeStr = buf;
    g_lastErrorInfo.id = v.asInt();
}

void LoginActionHandler::onLoginResult(iBinaryReader& r) {
    Result res{};
    // The cast keeps ids above 32767 positive: a short read as -1 becomes 65535. Without it such
    // ids would not equal their constants.
    res.requestId = static_cast<uint16_t>(r.ReadShort());
    res.errCode = r.ReadInt();
    // Tested once after both reads and before either value is used, so a cut-off message neither
    // changes the error record nor fires an event.
    if (r.failed()) {
        yr::log("G2C_Result: short message dropped");
        return;
    }
    res.code = static_cast<int64_t>(GameData::resultCodeOf(res.errCode));
    // This and the event below run for every complete result, successes included, and before any
    // rule, so listeners get the code before a rule changes the screen.
    saveErrorInfo(Value(static_cast<long long>(res.code)), services_.nowSeconds());
    fire(GameEvent::EventErrorCode, {Value(res.requestId), Value(static_cast<long long>(res.code))});
    for (const auto& rule : resultRules()) {
        // At most one rule runs for each message.
        if (!rule.when(res)) continue;
        rule.then(*this, res);
        return;
    }
}

// ---- role list -----------------------------------------------------------------------------

void LoginActionHandler::onEnterSelectRoleView() {
    fire(GameEvent::EVENT_SELECT_ROLE_UI);
    ui().hideLoadingHUD();
}

void LoginActionHandler::onCharacterGet(iBinaryReader& r) {
    // Without a login manager there is nowhere to keep the roles, so the message is left unread
    // and no screen is opened.
    auto* lm = services_.loginManager();
    if (!lm) return;
    // Read into a list of its own: a message shorter than its count keeps the old list.
    int count = static_cast<uint8_t>(r.ReadChar());
    std::vector<LoginHeroList::RolePtr> roles;
    bool needExtend = false;
    for (int i = 0; i < count && !r.failed(); ++i) {
        auto role = std::make_shared<LoginRoleObject>();
        // The five reads follow the order of the message: id, name, level, gender, profession.
        // They stay separate statements because moving one would shift all the fields after it.
        std::string id = r.ReadString();
        std::string name = r.ReadString();
        int level = r.ReadShort();
        int gender = r.ReadChar();
        int profession = r.ReadChar();
        role->setCharacterId(Value(id));
        role->setName(Value(name));
        role->setProfession(Value(profession));
        role->setGender(Value(gender));
        role->setLevel(Value(level));
        // One role at level 40 or above is enough: levels 12 and 40 set the flag, 12 and 39 do
        // not.
        if (level >= 40) needExtend = true;
        roles.push_back(std::move(role));
    }
    // The last role may hold values from a failed read, so the whole new list is dropped, not just
    // that entry.
    if (r.failed()) {
        yr::log("G2C_Charactor_Get: message shorter than its role count; protocol error, list kept");
        return;
    }
    // The old list is cleared only now that every role has been read; setLoginHeroList is then
    // called once per role, in message order.
    lm->getLoginHeroList().removeLoginHeroList();
    for (auto& role : roles) lm->getLoginHeroList().setLoginHeroList(std::move(role));
    // The service is only ever told true here; a list without such a role does not take an earlier
    // true back.
    if (needExtend && services_.setNeedExtend) services_.setNeedExtend(true);
    // An empty list is a valid answer and leads to role creation instead of selection.
    if (count > 0) {
        onEnterSelectRoleView();
    } else {
        fire(GameEvent::EVENT_CREATE_ROLE_UI);
        ui().hideLoadingHUD();
    }
    // Runs for an empty list too, but needs the service to be set, a selected server and the SDK
    // path.
    if (services_.logLoginServer) {
        auto* w = LoginWorld::Instance;
        auto sel = w && w->getServerMgr() ? w->getServerMgr()->getSelectServer() : nullptr;
        if (sel && services_.sdkPath()) services_.logLoginServer(sel->getServerId().toString());
    }
}

void LoginActionHandler::onCharacterDelete(iBinaryReader& r) {
    std::string id = r.ReadString();
    if (r.failed()) return yr::log("G2C_Character_Delete: short message dropped");
    // The role is taken out before the event is fired, so a listener that reads the list no longer
    // finds it. The event is fired even when there is no login manager.
    if (auto* lm = services_.loginManager()) lm->getLoginHeroList().removeLoginHero(Value(id));
    fire(GameEvent::EventDeleteRole, {Value(id)});
}
