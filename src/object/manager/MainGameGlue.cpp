// The default MainGameCalls: a small script chunk (LoginGlue) that reaches the main game's
// objects by the names they have there, each call guarded by the object's existence.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/script/ScriptHost.h"
#include "src/object/manager/GameSceneDraw.h"
#include "src/object/manager/LoginUi.h"

namespace {

// Each function on this table answers to an operation name in MainGameOp, so the two must be
// renamed together. The helpers world, mgr and hero give nil when an object is absent, and most
// functions then return nothing, while actions return true once done. createHero takes its
// properties as a flat list: "name", "A", "level", 5 becomes name = "A" and level = 5.
// haltHeroForReconnect reads isHandup before it calls stop, since the answer would be lost
// afterwards.
constexpr const char* kGlue = R"LUA(
LoginGlue = {}
local G = LoginGlue
local function world() return GameWorld and GameWorld.Instance end
local function mgr(name)
  local w = world()
  if w and w[name] then return w[name](w) end
end
local function hero()
  local em = mgr("getEntityManager")
  return em and em.getHero and em:getHero()
end
function G.worldExists() return world() ~= nil end
function G.heroExists() return hero() ~= nil end
function G.heroId() local h = hero(); return h and h:getId() end
function G.hasScheduler() local w = world(); return w ~= nil and w.schedulerId ~= nil end
function G.startScheduler() local w = world(); if w then w:startScheduler(); return true end end
local function haltHero()
  local p = mgr("getAutoPathManager"); if p then p:cancel() end
  local h = hero(); if h then h:forceStop() end
  local a = mgr("getAnimationManager"); if a then a:removeAll() end
end
function G.haltWorld()
  local w = world(); if not w then return end
  haltHero()
  if G_getHandupMgr then G_getHandupMgr():stop() end
  w:deleteScheduler()
  return true
end
function G.haltHeroForReconnect()
  if not hero() then return end
  haltHero()
  local on = false
  if G_getHandupMgr then on = G_getHandupMgr():isHandup() and true or false; G_getHandupMgr():stop() end
  return on
end
function G.clearWorld()
  local w = world(); if not w then return end
  w:clearGameWorld(); local m = mgr("getMapManager"); if m then m:reset() end
  return true
end
function G.word(id) return Config and Config.Words and Config.Words[id] end
function G.loadModule(name) require(name); return true end
function G.newOrClearWorld()
  if not world() then
    if not GameWorld then return end
    GameWorld.New(); local m = mgr("getMapManager"); if m then m:loadConfig() end
  else
    world():clearGameWorld()
  end
  return true
end
function G.createHero(id, props, x, y)
  local em = mgr("getEntityManager"); if not em then return end
  local pt = {}
  for i = 1, #props, 2 do pt[props[i]] = props[i + 1] end
  local h = em:createHero(id); if not h then return end
  h:setPT(pt); h:setCellXY(x, y)
  return true
end
function G.startTime() local t = mgr("getTimeManager"); if t then t:start(); return true end end
function G.getMapRefId() local m = mgr("getMapManager"); return m and m:getMapRefId() end
function G.getCurrentMapRefId() local m = mgr("getMapManager"); return m and m:getCurrentMapRefId() end
function G.loadMap(id) local m = mgr("getMapManager"); if m then m:loadMap(id); return true end end
function G.setActivityArrowBtn(a, b) local m = mgr("getMapManager"); if m then m:setActivityArrowBtn(a, b); return true end end
function G.clearServerEntity() local e = mgr("getEntityManager"); if e then e:clearServerEntity(); return true end end
function G.sendSceneReady() local m = mgr("getMapManager"); if m then m:sendSceneReady(); return true end end
function G.startHandup()
  if not G_getHandupMgr then return end
  G_getHandupMgr():start(E_AutoSelectTargetMode.Normal, {EntityType.EntityType_Monster}, {}, nil, nil,
                         E_SearchTargetMode.Random)
  return true
end
function G.centreView()
  local h, m = hero(), mgr("getMapManager"); if not (h and m) then return end
  local x = h:getMapXY(); local cy = h:getCenterY()
  m:setViewCenter(0, 0); m:setViewCenter(x, cy)
  return true
end
function G.heroName() local h = hero(); local pt = h and h:getPT(); return pt and pt.name end
function G.resetConfigFor(id)
  local s = mgr("getSettingMgr"); if not s then return end
  if s:getConfigCharacterId() ~= id then s:resetConfig(id) end
  return true
end
function G.prepareManagers() local w = world(); if w then w:getFightTargetMgr(); w:getPickUpMnanager(); return true end end
function G.checkHeroDeathState() local h = hero(); if h then h:checkHeroDeathState(); return true end end
function G.requestGameLists()
  local w = world(); if not w then return end
  local d = w.getDiscountSellMgr and w:getDiscountSellMgr(); if d then d:requestGetDiscountSellList() end
  local mi = w.getMonstorInvasionMgr and w:getMonstorInvasionMgr(); if mi then mi:requestRemainingTime() end
  local pa = w.getPayActivityManager and w:getPayActivityManager(); if pa then pa:requestCanReceiveActivityList() end
  return true
end
function G.enterMap() local h = hero(); if h then h:enterMap(); return true end end
function G.pauseGame()
  local p = mgr("getAutoPathManager"); if p then p:cancel() end
  local h = hero(); if h then h:forceStop() end
  if G_getHandupMgr then G_getHandupMgr():stop() end
  return true
end
function G.gotoRechargeView() if gUtils and gUtils.gotoRechargeView then gUtils.gotoRechargeView(); return true end end
function G.switchTarget() local h = hero(); if h then h:switchTarget(); return true end end
function G.payIndex(getter)
  local pa = mgr("getPayActivityManager"); if pa and pa[getter] then return pa[getter](pa) end
end
function G.requestTalismanList() local t = mgr("getTalismanManager"); if t then t:requestTalismanList(); return true end end
function G.requestNewMarketingList() local pa = mgr("getPayActivityManager"); if pa then pa:requestNewMarketingList(); return true end end
function G.analyzeId(name) return GameAnalyzeID and GameAnalyzeID[name] end
function G.mainGameReply(getter, method, status, body)
  local m = mgr(getter)
  if m and type(m[method]) == "function" then m[method](m, status, body); return true end
end
function G.channelId(code, platform)
  local ok, t = pcall(require, "game.config.ChannelTable")
  local id = ok and type(t) == "table" and type(t.getChannelId) == "function" and t.getChannelId(code, platform)
  if id then return tostring(id) end
end
function G.rebirthRow(record, level)
  pcall(require, "game.data.RebirthLevel")
  local data = GameData and GameData.RebirthLevel
  local r = type(data) == "table" and data[record]
  local row = type(r) == "table" and type(r.levelData) == "table" and r.levelData[level]
  return type(row) == "table" and type(row.property) == "table" and row.property or nil
end
function G.resDownloadRewards(key)
  if not (GameData and GameData.ResDownload) then return end
  local out, row = {}, GameData.ResDownload[key]
  for _, r in ipairs(row and row.reward or {}) do out[#out + 1] = r.refId; out[#out + 1] = r.number end
  return true, out
end
function G.reloadMapConfig() local m = mgr("getMapManager"); if m then m:loadConfig(); return true end end
)LUA";

// Further glue chunks (name, code), run after kGlue in the same order.
std::vector<std::pair<std::string, std::string>>& extraGlue() {
    // Being local to the function, the list is built on first use, so addGlue also works from the
    // static initialisers of other source files.
    static std::vector<std::pair<std::string, std::string>> chunks;
    return chunks;
}

// Runs operations in the script host and installs the glue lazily, on the first call and again
// whenever the host's generation changes. No caller has to set anything up, but any call may
// therefore run script chunks first.
class ScriptGlue : public MainGameCalls {
public:
    std::optional<yr::ValueList> call(const std::string& op, const yr::ValueList& args) override {
        auto& host = yr::ScriptHost::instance();
        // Storing the generation plus one lets 0 mean never installed. At host generation 0 the
        // first call compares 0 with 1 and installs; the second compares 1 with 1 and skips. When
        // the host moves to generation 1, 1 differs from 2 and the glue is installed again.
        if (generation_ != host.generation() + 1) {
            GameSceneDraw::install();
            if (!host.runString(kGlue, "=LoginGlue")) return std::nullopt;
            // Recorded only after the chunk has run, so a failed install is tried again on the
            // next call, GameSceneDraw::install included.
            generation_ = host.generation() + 1;
            // The chunk starts by making a new LoginGlue table, which drops functions added by
            // extra chunks, so all of them must run again.
            extras_ = 0;
        }
        // Runs only the chunks not yet run in this generation. With two done and a third added
        // later, the next call runs just the third. The count moves on after success alone, so a
        // failing chunk makes every operation return nothing until it runs, and it is retried on
        // each call.
        for (; extras_ < extraGlue().size(); ++extras_) {
            const auto& [name, chunk] = extraGlue()[extras_];
            if (!host.runString(chunk, "=" + name)) return std::nullopt;
        }
        auto r = host.call("LoginGlue." + op, args);
        // A nil first value is treated like a failed call, but false is a real answer: worldExists
        // without a world gives a list holding false. That is why resDownloadRewards returns true
        // ahead of its list: a key without a row still gives a result, with an empty list second.
        if (!r || r->empty() || r->front().isNil()) return std::nullopt;
        return r;
    }

private:
    unsigned generation_ = 0;  // host generation + 1 the glue was installed in
    size_t extras_ = 0;        // extra chunks run in that generation
};

// Returns a reference to the pointer so that set can assign through it. The object is not owned
// here and must outlive its use; null selects the script glue.
MainGameCalls*& override() {
    static MainGameCalls* p = nullptr;
    return p;
}

}  // namespace

MainGameCalls& MainGameCalls::current() {
    // The glue object lives on while another one is set, and its generation test brings it up to
    // date when it is used again.
    static ScriptGlue glue;
    return override() ? *override() : glue;
}

void MainGameCalls::set(MainGameCalls* calls) { override() = calls; }

// Only records the chunk; it runs at the next glue call, after the main chunk and those added
// earlier.
void MainGameCalls::addGlue(const std::string& name, const std::string& chunk) {
    // The first chunk under a name wins. Adding the name again is ignored even when the code
    // differs, so repeated registration does not run a chunk twice.
    for (const auto& [n, c] : extraGlue())
        if (n == name) return;
    extraGlue().emplace_back(name, chunk);
}
