-- The sample game world: a map manager, an entity manager with the hero, and the few managers
-- the login calls. Entering the map logs the line the demo waits for.
local function obj(t) return setmetatable(t or {}, {__index = function() return function() end end}) end

local Hero = {}
Hero.__index = Hero
function Hero.new(id) return setmetatable({id = id, pt = {}, x = 0, y = 0}, Hero) end
function Hero:getId() return self.id end
function Hero:setPT(pt) self.pt = pt end
function Hero:getPT() return self.pt end
function Hero:setCellXY(x, y) self.x, self.y = x, y end
function Hero:getMapXY() return self.x * 32, self.y * 32 end
function Hero:getCenterY() return self.y * 32 + 16 end
function Hero:forceStop() end
function Hero:switchTarget() end
function Hero:checkHeroDeathState() end
function Hero:enterMap()
  if self.inMap then return end
  self.inMap = true
  UIManager.Instance:showUI("GameInitView")
  UIManager.Instance:showGameRootNode("MainView")
  if GameSceneDraw then
    -- A simple scene: sky, ground, a road, the hero and its name.
    GameSceneDraw.clear()
    GameSceneDraw.rect(0, 0, 960, 640, 70, 130, 190)
    GameSceneDraw.rect(0, 0, 960, 260, 70, 140, 60)
    GameSceneDraw.rect(0, 110, 960, 60, 150, 120, 80)
    GameSceneDraw.rect(460, 150, 40, 70, 200, 40, 40)
    -- The hero's name and level from the game's own read of its property block (the login's
    -- table for a hero that came without a role login, as the offline test entry makes it),
    -- with the dictionary's defaults for missing keys.
    local dict = require("login.utils.PropertyDictionary")
    local pt = require("game.net.EntityActionHandler").heroProperties(self.id) or self.pt or {}
    local name = dict.get(pt, "name")
    if name == "" then name = tostring(self.id) end
    GameSceneDraw.label(name .. "  Lv." .. dict.get(pt, "level"), 480, 240, 22)
    GameSceneDraw.label("sample game scene", 480, 560, 30)
    local lm = LoginWorld.Instance:getLoginManager()
    if lm:isReconnect() then GameSceneDraw.label("reconnected", 860, 600, 18) end
    GameSceneDraw.button("log out", 880, 40, SampleMainGame.logout, 22, "sampleLogoutBtn")
  end
  GlobalEventSystem:Fire(GameEvent.EventCloseInit)
  -- The scene is ready: the login's loading cover goes now rather than when its time runs out.
  UIManager.Instance:hideLoadingSence()
  -- The role data for the login SDK (once per run; the login ignores later calls).
  LoginWorld.Instance:getStatisticsMgr():submitExtendData()
  print("sample main game: game scene ready, hero " .. tostring(self.id) .. " at " .. self.x .. "," .. self.y)
end

GameWorld = GameWorld or {}
GameWorld.__index = GameWorld
function GameWorld.New()
  local w = setmetatable({}, GameWorld)
  w.map = obj({mapId = ""})
  function w.map:loadMap(id) self.mapId = id end
  function w.map:getMapRefId() return rawget(self, "mapId") end
  function w.map:getCurrentMapRefId() return rawget(self, "mapId") end
  w.entities = obj({})
  function w.entities:createHero(id) self.hero = Hero.new(id); return self.hero end
  function w.entities:getHero() return rawget(self, "hero") end
  w.setting = obj({})
  function w.setting:getConfigCharacterId() return rawget(self, "id") end
  function w.setting:resetConfig(id) self.id = id end
  GameWorld.Instance = w
  return w
end
function GameWorld:getMapManager() return self.map end
function GameWorld:getEntityManager() return self.entities end
function GameWorld:getTimeManager() return obj() end
function GameWorld:getSettingMgr() return self.setting end
function GameWorld:getAutoPathManager() return obj() end
function GameWorld:getAnimationManager() return obj() end
function GameWorld:getFightTargetMgr() return obj() end
function GameWorld:getPickUpMnanager() return obj() end
function GameWorld:startScheduler() self.schedulerId = 1 end
function GameWorld:deleteScheduler() self.schedulerId = nil end
function GameWorld:clearGameWorld() rawset(self.entities, "hero", nil) end
return GameWorld
