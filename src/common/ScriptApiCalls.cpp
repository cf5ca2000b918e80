/*
 * Binds the login's C++ managers and helper functions to script calls, and sends some replies and
 * lookups the other way, into the main game's scripts. Manager methods go through installObject as
 * a name, a signature and a lambda, together with a finder for the object; plain functions are
 * registered directly behind ScriptArgs::check. install() has to register the objects before it
 * runs the kGetters text, which hangs them on the names that scripts use. uninstall() removes the
 * hooks that were placed in HttpHandler and LoginRoleObject.
 */
#include "src/common/ScriptApiCalls.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "platform/script/ScriptHost.h"
#include "src/HttpToolsSend.h"
#include "src/LoginGameDef.h"
#include "src/LoginWorld.h"
#include "src/actionEvent/HttpHandler.h"
#include "src/common/ScriptArgs.h"
#include "src/common/ScriptDialogs.h"
#include "src/common/ScriptMainView.h"
#include "src/common/ScriptModules.h"
#include "src/common/ScriptObjects.h"
#include "src/common/ScriptTcp.h"
#include "src/object/entity/LoginRoleObject.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginUi.h"
#include "src/object/manager/StatisticsMgr.h"
#include "src/object/res/ResManager.h"
#include "src/ui/UIManager.h"

namespace ScriptApiCalls {
namespace {

using ScriptObjects::installObject;
using yr::ScriptCall;
using yr::Value;
using yr::ValueList;

// Gives an empty string for anything that is not a string, so an optional argument left out needs
// no test of its own.
std::string text(const Value& v) {
    return v.isString() ? v.asString() : std::string();
}

// The finder goes through LoginWorld::Instance whenever it is asked and gives null without a
// world, so no manager pointer is stored here. In the lambdas the script's own arguments start at
// c[1], because c[0] is the table before the ':'.
void installLoginManager() {
    installObject<LoginManager>(
        "LoginManager", "login manager",
        [] { return LoginWorld::Instance ? LoginWorld::Instance->getLoginManager() : nullptr; },
        {
            {"handleLogOut", "b?",
             [](LoginManager& lm, const ScriptCall& c) {
                 // The flag is optional in the signature, and leaving it out means false.
                 lm.handleLogOut(c[1].asBool(false));
                 return ValueList{};
             }},
            {"isReconnect", "",
             [](LoginManager& lm, const ScriptCall&) { return ValueList{lm.isReconnect()}; }},
            {"getUserId", "",
             [](LoginManager& lm, const ScriptCall&) {
                 std::string id = lm.getUserId();
                 // No id becomes nil, so that a script can write "if id then"; an empty string
                 // would count as true in Lua.
                 return ValueList{id.empty() ? Value() : Value(id)};
             }},
            {"getIdentityName", "",
             [](LoginManager& lm, const ScriptCall&) {
                 std::string name = lm.getIdentityName();
                 // Follows the same rule as getUserId: an empty name reaches the script as nil.
                 return ValueList{name.empty() ? Value() : Value(name)};
             }},
            {"getIsCreateNewRole", "",
             [](LoginManager& lm, const ScriptCall&) {
                 return ValueList{lm.getIsCreateNewRole()};
             }},
        });
}

// Built like the login manager's table, with a finder that gives null while there is no
// LoginWorld.
void installStatistics() {
    installObject<StatisticsMgr>(
        "StatisticsMgr", "statistics manager",
        [] { return LoginWorld::Instance ? LoginWorld::Instance->getStatisticsMgr() : nullptr; },
        {
            {"submitExtendData", "",
             [](StatisticsMgr& s, const ScriptCall&) {
                 s.submitExtendData();
                 return ValueList{};
             }},
            {"openWebpage", "s",
             [](StatisticsMgr& s, const ScriptCall& c) {
                 s.openWebpage(c[1].asString());
                 return ValueList{};
             }},
            {"postEvent", "sa?",
             [](StatisticsMgr& s, const ScriptCall& c) {
                 // The second argument may be of any kind and is passed on as text. Nil is caught
                 // first, so that a missing value arrives as an empty string and not as the text
                 // of nil.
                 s.postEvent(c[1].asString(), c[2].isNil() ? std::string() : c[2].toString());
                 return ValueList{};
             }},
        });
}

void installUi() {
    // Collected in a vector first, because the methods from ScriptMainView and ScriptDialogs have
    // to join it before the single installObject call for the UI manager.
    std::vector<ScriptObjects::Method<UIManager>> methods = {
        {"showSystemTips", "sn?n?n?",
         [](UIManager& ui, const ScriptCall& c) {
             // Keeps "not given" apart from zero: nil gives nullopt, while 0 gives an optional
             // that holds 0. showSystemTips("x", nil, 20) therefore passes no kind, a size of 20
             // and no time.
             auto opt = [&](size_t i) {
                 return c[i].isNil() ? std::nullopt : std::optional<double>(c[i].asReal());
             };
             auto kind = opt(2), size = opt(3), time = opt(4);
             ui.showSystemTips(
                 TipsMessage(c[1].asString()),
                 kind ? std::optional<int>(static_cast<int>(*kind)) : std::nullopt,
                 size ? std::optional<float>(static_cast<float>(*size)) : std::nullopt,
                 time ? std::optional<float>(static_cast<float>(*time)) : std::nullopt);
             return ValueList{};
         }},
        {"ShowTipsWithItem", "sn?",
         [](UIManager& ui, const ScriptCall& c) {
             // A missing second argument counts as 1.
             ui.ShowTipsWithItem(c[1].asString(), static_cast<int>(c[2].asInt(1)));
             return ValueList{};
         }},
        {"showLoadingHUD", "n",
         [](UIManager& ui, const ScriptCall& c) {
             ui.showLoadingHUD(static_cast<float>(c[1].asReal()));
             return ValueList{};
         }},
        {"hideLoadingHUD", "",
         [](UIManager& ui, const ScriptCall&) {
             ui.hideLoadingHUD();
             return ValueList{};
         }},
        {"hideLoadingSence", "",
         [](UIManager& ui, const ScriptCall&) {
             ui.hideLoadingSence();
             return ValueList{};
         }},
    };
    // Both lists are appended behind the entries above, so all of them end up on the same script
    // object.
    for (auto more : {ScriptMainView::methods(), ScriptDialogs::methods()})
        methods.insert(methods.end(), more.begin(), more.end());
    installObject<UIManager>(
        "UIManager", "UI manager", [] { return UIManager::Instance; }, methods);
}

// The finder reads ResManager::Instance on each request, so a manager that is replaced later is
// picked up without a new install.
void installResources() {
    installObject<ResManager>(
        "ResManager", "resource manager", [] { return ResManager::Instance; },
        {
            {"setResRewardData", "t",
             [](ResManager& res, const ScriptCall& c) {
                 // The package names of the server's answer, as a list.
                 std::vector<std::string> names;
                 // The signature letter 't' lets keyed tables through as well as lists, so the
                 // stricter test is made here. The flag starts true only for a list and drops to
                 // false for good at the first entry that is no string.
                 bool texts = c[1].isList();
                 for (const auto& v : c[1].asList()) {
                     texts = texts && v.isString();
                     names.push_back(v.asString());
                 }
                 // Thrown before the manager is touched, so a list such as {"a", 3} changes
                 // nothing, not even for its first entry. A list without entries passes and hands
                 // over no names.
                 if (!texts)
                     throw std::runtime_error(
                         "ResManager:setResRewardData: argument 1 must be a list of texts");
                 res.setResRewardData(names);
                 return ValueList{};
             }},
        });
}

// Globals: name, signature, what it does.
struct Global {
    const char* name;
    // Written in the letters that ScriptArgs::check understands.
    const char* signature;
    // Gets its arguments from c[0] on, as there is no object table in front of them.
    std::function<ValueList(const ScriptCall&)> run;
};

void installGlobals() {
    const Global globals[] = {
        {"HttpToolsSend", "sns?s?",
         [](const ScriptCall& c) {
             // Held in a local so that the pointer handed to HttpToolsSend stays valid for the
             // whole call. A missing or empty text is sent as a null pointer with size 0.
             std::string data = text(c[3]);
             HttpToolsSend(c[0], static_cast<int>(c[1].asInt()), text(c[2]),
                           data.empty() ? nullptr : data.data(), data.size());
             return ValueList{};
         }},
        {"G_specialWord", "s",
         [](const ScriptCall& c) {
             auto ok = G_specialWord(c[0].asString());
             // A check that gives no result reaches the script as nil.
             return ValueList{ok ? Value(*ok) : Value()};
         }},
        {"G_writeHeroData", "ats",
         [](const ScriptCall& c) {
             // Copies the script table into a std::map, the form that G_writeHeroData is given
             // here.
             std::map<std::string, Value> props(c[1].asTable().begin(), c[1].asTable().end());
             return ValueList{
                 G_writeHeroData(c[0].toString(), props, c[2].asString(), G_testDataWriterOn(),
                                 YRGameHelper::getExtStoragePath())};
         }},
        {"G_keyWorldFilter", "s",
         [](const ScriptCall& c) { return ValueList{G_keyWorldFilter(c[0].asString())}; }},
    };
    auto& host = yr::ScriptHost::instance();
    // Each lambda takes a copy of its entry, because the array is gone once this function returns.
    // The name and signature pointers in the copy stay valid, as they point to string literals.
    for (const auto& g : globals)
        host.registerFunction(g.name, [g](const ScriptCall& call) {
            // Has to come before run: it throws on a bad call, so the lambdas above can read their
            // arguments without testing the kinds again.
            ScriptArgs::check(call, g.name, g.signature);
            return g.run(call);
        });
}

// The global helpers that read the main game's data, with their results when it has no row.
constexpr const char* kHelpers = R"(
    local function dict() return require("login.utils.PropertyDictionary") end
    function G_getHero()
      local w = GameWorld and GameWorld.Instance
      local em = w and w.getEntityManager and w:getEntityManager()
      return em and em.getHero and em:getHero() or nil
    end
    local function heroManager(getter)
      local h = G_getHero()
      if h and type(h[getter]) == "function" then return h[getter](h) end
    end
    function G_getBagMgr() return heroManager("getBagMgr") end
    function G_getEquipMgr() return heroManager("getEquipMgr") end
    function G_getForgingMgr() return heroManager("getForgingMgr") end
    function G_getKightNameById(id)
      local rows = GameData and GameData.Knight
      local row = type(rows) == "table" and rows["knight_" .. string.format("%d", tonumber(id) or 0)]
      if type(row) ~= "table" then return "-" end
      return dict().get(row, "name")
    end
    function G_getCharacterLevelData(pt)
      if type(pt) ~= "table" or next(pt) == nil then return nil end
      local rows = GameData and GameData.CharacterLevelData
      if type(rows) ~= "table" then return nil end
      local profession = dict().get(pt, "professionId")
      for _, row in pairs(rows) do
        if type(row) == "table" and row.numId == profession then return row.levelData end
      end
    end
    function G_getMaxExp(pt)
      local data = G_getCharacterLevelData(pt)
      local entry = type(data) == "table" and data[dict().get(pt, "level")]
      return type(entry) == "table" and type(entry.property) == "table" and entry.property.maxExp or nil
    end
    function G_getMaxHp(pt) return dict().get(pt, "maxHP") end
    function G_getMaxMP(pt) return dict().get(pt, "maxMP") end
    function createArrow(direction, callback)
      if not (NewGuidelinesView and NewGuidelinesView.new) then return nil end
      local arrow = NewGuidelinesView.new()
      if direction ~= nil and arrow.setDirection then arrow:setDirection(direction) end
      if callback ~= nil and arrow.setCallBlackFunc then arrow:setCallBlackFunc(callback) end
      return arrow
    end
)";

// The getters hand out the object tables, so that scripts call with the names they use:
// LoginWorld.Instance:getLoginManager():handleLogOut().
constexpr const char* kGetters = R"(
    LoginWorld = LoginWorld or {}
    LoginWorld.Instance = LoginWorld.Instance or {}
    function LoginWorld.Instance:getLoginManager() return LoginApi.LoginManager end
    function LoginWorld.Instance:getStatisticsMgr() return LoginApi.StatisticsMgr end
    UIManager = UIManager or {}
    UIManager.Instance = LoginApi.UIManager
    ResManager = ResManager or {}
    ResManager.Instance = LoginApi.ResManager
)";

// The role objects' rebirth rows come from the main game's rebirth data module.
void installRebirthLookup() {
    // Turns a question for a record and level into a call of the main game's scripts, made anew
    // each time, so the row always comes from what the scripts hold at that moment.
    LoginRoleObject::setRebirthLookup(
        [](std::string_view record,
           const Value& level) -> std::optional<LoginRoleObject::RebirthProperty> {
            auto r =
                MainGameCalls::current().call(MainGameOp::rebirthRow, {std::string(record), level});
            // No answer, or a first value that is not a table, counts as having no row.
            if (!r || !r->front().isTable()) return std::nullopt;
            const auto& row = r->front().asTable();
            // Reads a key without adding it; a key that the row lacks becomes nil.
            auto field = [&](const char* key) {
                auto it = row.find(key);
                return it == row.end() ? Value() : it->second;
            };
            // A row that has only one of the two keys is still a result, with the other field nil.
            return LoginRoleObject::RebirthProperty{field("rebirthLevel"), field("rebirth")};
        });
}

// Replies to the main game's own requests go to its managers where it has them.
struct MainGameRoute {
    // The key under which HttpHandler files the route, also used to take it away.
    const char* tag;
    // Name of the script getter for the manager; the method below is then called on what it gives.
    const char* getter;
    const char* method;
};
// Both installReplyRoutes() and uninstall() walk this table, so an entry added here is routed and
// removed without further changes.
constexpr MainGameRoute kMainGameRoutes[] = {
    {eHttpReqTag::ExchangeCode, "getExchangeCodeMgr", "handleRequireResult"},
    {kGetOrderTag, "getRechargeMgr", "orderCallback"},
};

void installReplyRoutes() {
    // The route keeps its own copy of r. For the exchange code tag a reply leads to
    // getExchangeCodeMgr() and its handleRequireResult.
    for (const auto& r : kMainGameRoutes)
        HttpHandler::setRoute(
            r.tag, [r](int status, const std::string& tag, const std::string& body) {
                // The script gets the status and the body but not the tag, which only serves the
                // log. When the call reports that nobody took the reply, it is logged and dropped,
                // with no second try.
                if (!MainGameCalls::current().call(MainGameOp::mainGameReply,
                                                   {r.getter, r.method, status, body}))
                    yr::log("[http] the main game has no " + std::string(r.getter) +
                            "():" + r.method + ", reply " + tag + " dropped");
            });
}

}  // namespace

// Functions and globals registered with the script host stay in place; only the hooks held by C++
// classes go.
void uninstall() {
    for (const auto& r : kMainGameRoutes) HttpHandler::setRoute(r.tag, nullptr);
    LoginRoleObject::setRebirthLookup(nullptr);
}

// The order matters at the end: the object tables must exist before the two script texts run.
void install() {
    installReplyRoutes();
    installRebirthLookup();
    ScriptTcp::install();
    ScriptModules::install();
    installLoginManager();
    installStatistics();
    installUi();
    installResources();
    installGlobals();
    // UIManager.Instance and ResManager.Instance take their value from LoginApi at this moment, so
    // running this earlier would leave them nil. The LoginWorld getters read LoginApi at each call
    // instead. Tables that exist already are kept, thanks to the "or {}" in the text.
    yr::ScriptHost::instance().runString(kGetters, "=login calls");
    // These functions look for GameWorld, GameData and the dictionary module inside their bodies,
    // so none of them needs to be there yet. G_getKightNameById(7) looks for the row "knight_7"
    // when it is called and returns "-" if there is none.
    yr::ScriptHost::instance().runString(kHelpers, "=login helpers");
}

}  // namespace ScriptApiCalls
