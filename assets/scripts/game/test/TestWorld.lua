-- What the developer test tools use of the sample main game: skills, equipment and wings, the
-- hero model view, a store of test entities on the world, and the few services the tools call.
-- Neutral data only.
GameData = GameData or {}

-- The skills the skill show test view lists, with their icons (icon/<icon>.pvr).
GameData.SkillAnimate = {
  {refId = "skill_zs_3", icon = "skill_zs_3"},
  {refId = "skill_zs_5", icon = "skill_zs_5"},
  {refId = "skill_fs_1", icon = "skill_fs_1"},
  {refId = "skill_ds_1", icon = "skill_ds_1"},
}
GameData.Skill = {
  skill_zs_3 = {property = {name = "Strike"}},
  skill_zs_5 = {property = {name = "Dash"}},
  skill_fs_1 = {property = {name = "Spark"}},
  skill_ds_1 = {property = {name = "Charm"}},
}

E_BodyAreaId = E_BodyAreaId or {eWeapon = 1, eCloth = 2}
-- Equipment: weapons and clothes of levels up to 81 (the viewer keeps those up to 80).
GameData.Equip = {
  {refId = "equip_weapon_1", equipLevel = 1, bodyAreaId = 1, gender = 1},
  {refId = "equip_weapon_80", equipLevel = 80, bodyAreaId = 1, gender = 1},
  {refId = "equip_weapon_81", equipLevel = 81, bodyAreaId = 1, gender = 1},
  {refId = "equip_cloth_1", equipLevel = 1, bodyAreaId = 2, gender = 1},
  {refId = "equip_cloth_40", equipLevel = 40, bodyAreaId = 2, gender = 2},
  {refId = "equip_ring_1", equipLevel = 1, bodyAreaId = 5, gender = 1},
}
GameData.Wing = {
  {refId = "wing_1", wingLevel = 1},
  {refId = "wing_8", wingLevel = 8},
  {refId = "wing_9", wingLevel = 9},
}

-- The hero model view: remembers the parts and gives a caption of them.
HeroModelView = HeroModelView or {parts = {}}
function HeroModelView.set(part, refId, gender)
  HeroModelView.parts[part] = refId
  HeroModelView.gender = gender
  local p = HeroModelView.parts
  return string.format("model: weapon=%s cloth=%s wing=%s", p.weapon or "-", p.clothes or "-", p.wing or "-")
end

-- Model pictures that exist: the sample has them all.
function MODEL(id) return id ~= nil end

UITest = UITest or {}
function UITest.start(key, n) print("sample main game: UI test of " .. tostring(key) .. " x" .. tostring(n)) end

G_getProfessionNameById = G_getProfessionNameById or function(id)
  return ({"Warrior", "Mage", "Taoist"})[id] or ""
end

FightStateEffect = FightStateEffect or {}
function FightStateEffect.applyMofadun(e) e.mofadun = true end

-- Test entities on the world's entity manager.
local function extend(world)
  local em = world and world.entities
  if not em or rawget(em, "createEntity") then return end
  em.list = {}
  function em:createEntity(kind, id, desc)
    local e = {kind = kind, id = id, desc = desc, visible = true, titleVisible = true}
    function e:setVisible(on) self.visible = on end
    function e:setTitleVisible(on) self.titleVisible = on end
    self.list[id] = e
    return e
  end
  function em:getEntityById(id) return self.list[id] end
end

-- The world module first, so that every world made from now on has the store.
pcall(require, "game.world.GameWorld")
if GameWorld and GameWorld.New then
  local newWorld = GameWorld.New
  if not GameWorld.testToolsWrapped then
    GameWorld.testToolsWrapped = true
    function GameWorld.New(...)
      local w = newWorld(...)
      extend(w)
      return w
    end
  end
  extend(GameWorld.Instance)
end
return {}
