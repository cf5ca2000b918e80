/*
 * Installs a block of Lua functions on the main game's LoginGlue table and hands out the interface
 * that calls them. The script opens with local helpers that look up the world, a manager, the hero
 * or an entity, and the test functions are built on these. Its helper named method returns true
 * followed by the call's own results, so a condition on it asks whether the method existed, not
 * what it returned. C++ callers name the functions through the TestGameOp constants, so both
 * spellings must change together. Properties cross as a flat list: {"a", 1, "b", 2} becomes pt.a =
 * 1 and pt.b = 2.
 */
#include "src/test/TestGlue.h"

namespace {

// Each function checks that what it reaches exists and gives nil otherwise.
constexpr const char* kTestGlue = R"LUA(
local G = LoginGlue
local function world() return GameWorld and GameWorld.Instance end
local function mgr(name)
  local w = world()
  if w and type(w[name]) == "function" then return w[name](w) end
end
local function hero()
  local em = mgr("getEntityManager")
  return em and em.getHero and em:getHero()
end
local function method(o, name, ...)
  if o and type(o[name]) == "function" then return true, o[name](o, ...) end
end
local function entity(id)
  local em = mgr("getEntityManager")
  return em and type(em.getEntityById) == "function" and em:getEntityById(id)
end
function G.testEnsureWorld()
  if not world() then
    if not (GameWorld and GameWorld.New) then return end
    GameWorld.New(); method(mgr("getMapManager"), "loadConfig")
  end
  return true
end
function G.testOfflineSettings(id)
  local s = mgr("getSettingMgr")
  if s and method(s, "getConfigCharacterId") and s:getConfigCharacterId() ~= id then
    s:resetConfig(id)
    method(mgr("getHandupConfigMgr"), "resetConfig")
  end
  mgr("getFightTargetMgr"); mgr("getHandupConfigMgr"); mgr("getPickUpMnanager")
  return true
end
function G.testHeroDie() local h = hero(); if method(h, "die") then return true end end
function G.testRequestQuestList() if method(mgr("getQuestManager"), "requestQuestList") then return true end end
function G.testRequestOfflineLists()
  method(mgr("getQuestManager"), "requestQuestList")
  method(mgr("getDiscountSellMgr"), "requestGetDiscountSellList")
  method(mgr("getPayActivityManager"), "requestCanReceiveActivityList")
  return true
end
function G.testCreateEntity(kind, id, level, refId, props, x, y, model, scale)
  local em = mgr("getEntityManager"); if not (em and type(em.createEntity) == "function") then return end
  local pt = {}
  for i = 1, #props, 2 do pt[props[i]] = props[i + 1] end
  local e = em:createEntity(kind, id, {level = level, refId = refId, pt = pt, x = x, y = y,
                                       modelId = model, scale = scale})
  return e ~= nil or nil
end
function G.testApplyMofadun(id)
  local e = entity(id)
  if e and FightStateEffect and FightStateEffect.applyMofadun then FightStateEffect.applyMofadun(e); return true end
end
function G.testSetEntityShown(id, on) if method(entity(id), "setVisible", on) then return true end end
function G.testSetEntityTitleShown(id, on) if method(entity(id), "setTitleVisible", on) then return true end end
function G.testHeroState()
  local h = hero(); if not h then return end
  local pt = method(h, "getPT") and h:getPT() or {}
  local x, y = h.x, h.y
  if type(h.getCellXY) == "function" then x, y = h:getCellXY() end
  local dir = type(h.getDirection) == "function" and h:getDirection() or 0
  return h:getId(), x or 0, y or 0, dir, pt.professionId or 1
end
function G.testHeroShowModel(model)
  local h = hero(); if not h then return end
  method(h, "dismount"); method(h, "loadModel", model)
  return true
end
function G.testSkillRows()
  local anim = GameData and GameData.SkillAnimate; if type(anim) ~= "table" then return end
  local skills = GameData.Skill or {}
  local out = {}
  for _, row in ipairs(anim) do
    local data = skills[row.refId]
    local name = data and data.property and data.property.name or ""
    out[#out + 1] = {row.refId, row.icon or row.refId, name}
  end
  return out
end
function G.testShowSkillAnimate(use)
  if SkillShowManager and SkillShowManager.showSkillAnimate then SkillShowManager.showSkillAnimate(use); return true end
end
function G.testEquipRows()
  local data = GameData and GameData.Equip; if type(data) ~= "table" then return end
  local out = {}
  for _, row in ipairs(data) do
    local area = "other"
    if E_BodyAreaId and row.bodyAreaId == E_BodyAreaId.eWeapon then area = "weapon"
    elseif E_BodyAreaId and row.bodyAreaId == E_BodyAreaId.eCloth then area = "clothes" end
    out[#out + 1] = {row.refId, row.equipLevel or 0, area, row.gender or 1}
  end
  return out
end
function G.testWingRows()
  local data = GameData and GameData.Wing; if type(data) ~= "table" then return end
  local out = {}
  for _, row in ipairs(data) do out[#out + 1] = {row.refId, row.wingLevel or 0} end
  return out
end
function G.testModelViewSet(part, refId, gender)
  if not (HeroModelView and HeroModelView.set) then return end
  return HeroModelView.set(part, refId, gender)
end
function G.testModelExists(id) if MODEL and MODEL(id) then return true end end
function G.testStartUITest(key, n)
  if UITest and UITest.start then UITest.start(key, n); return true end
end
)LUA";

}  // namespace

namespace TestGlue {

// Callers need no set-up step of their own, since each request passes through addGlue first. The
// test views ask again for every call and keep no reference. Order still matters on the Lua side:
// mgr gives nil while there is no world, so testEnsureWorld has to run before functions that need
// a manager, such as testCreateEntity.
MainGameCalls& game() {
    // Registered before current() is asked for, so the test functions are already supplied when a
    // caller names one. Most of them answer true or nil: testCreateEntity ends in "e ~= nil or
    // nil", which turns a false comparison into nil.
    MainGameCalls::addGlue("TestGlue", kTestGlue);
    return MainGameCalls::current();
}

}  // namespace TestGlue

namespace TestGlue {
// Has to run before the row functions are used: testSkillRows, testEquipRows and testWingRows
// return nil while their GameData tables are absent. The model view and the memory view call it
// early in their constructors for this reason.
void loadData() {
    // The outcome is not passed on to the caller. If the tables are still absent afterwards,
    // rows() in the model view turns the nil into an empty vector.
    game().call(MainGameOp::loadModule, {yr::Value(kDataModule)});
}
}  // namespace TestGlue
