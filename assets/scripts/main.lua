-- Entry script of the sample main game, run once from the base package when the login hands
-- over. It provides what the login calls of a main game (docs/main-game.md, "The sample main
-- game"): texts, event names, the world module and its managers; every other module of the
-- enter-game batches loads as an empty module.
SampleMainGame = SampleMainGame or {}
SampleMainGame.entryRuns = (SampleMainGame.entryRuns or 0) + 1

Config = Config or {}
Config.Words = Config.Words or {}
Config.Words[13007] = "天"
Config.Words[13640] = "小时"
Config.Words[13642] = "秒"
Config.Words[353] = "网络连接已断开, 请重新启动游戏"
Config.Words[344] = "退出游戏"
-- The reconnect box: its text and its count-down (one number, the seconds left).
Config.Words[350] = "正在重新连接"
Config.Words[351] = "%d秒"
-- The role level with its rebirth: level, then rebirth count (filled by the login's formatter).
Config.Words[26512] = "%d级 %d转"
Config.Words[10063] = Config.Words[10063] or "级"

if GameEvent then
  GameEvent.EVENT_MAIN_UI = "EVENT_MAIN_UI"
  GameEvent.EventHeroReady = "EventHeroReady"
end

-- The main view's components, shown by the login's showGameRootNode.
local function component(kind)
  return {create = function()
    print("sample main game: component " .. kind)
    return {getType = function() return kind end}
  end}
end
MainHeroHead = component("MainHeroHead")
MainAttackSkill = component("MainAttackSkill")
MainJoyRocker = component("MainJoyRocker")

-- The view the game shows while it starts; the login closes it on EventCloseInit.
if UIManager and UIManager.Instance then
  UIManager.Instance:registerUI("GameInitView", {create = function()
    return {onEnter = function() print("sample main game: init view shown") end,
            onExit = function() print("sample main game: init view closed") end}
  end})
end

-- The logout button of the game scene: back to the login's server-list fetch screen.
function SampleMainGame.logout()
  print("sample main game: log out")
  LoginWorld.Instance:getLoginManager():handleLogOut()
end

-- The game's entity messages, bound before the first role login comes.
if ActionEventHandler then require("game.net.EntityActionHandler") end

-- Modules of the batches the sample does not implement: empty tables.
table.insert(package.loaders, function(name)
  if string.sub(name, 1, 5) == "game." then
    return function() return {} end
  end
end)

print("sample main game: entry script loaded from the base package")

-- The hero for the SDK role report: its id and its properties as a flat list.
function MainGame_getHero()
  local w = GameWorld and GameWorld.Instance
  local h = w and w:getEntityManager():getHero()
  if not h then return nil end
  local flat = {}
  for k, v in pairs(h:getPT()) do flat[#flat + 1] = k; flat[#flat + 1] = v end
  return h:getId(), flat
end
function MainGame_getVipLevel() return 0 end
