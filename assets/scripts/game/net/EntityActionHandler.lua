-- The sample main game's entity messages. The role login message carries the hero's property
-- block; the game reads it for its own hero record with the login's reader module, the same
-- reader the login uses. Bound from the entry script, before the first role login arrives.
local EntityActionHandler = {heroes = {}}

local reader = require("login.utils.PropertyBlockReader")

-- G2C_Charactor_Login: hero id, block length, property block, new-role flag.
local function onCharactorLogin(msg)
  local heroId = msg:ReadString()
  msg:ReadShort()
  local props, why = reader.getPropertyTable(msg)
  if not props then
    print("sample main game: hero " .. heroId .. " has no readable property block: " .. tostring(why))
    return
  end
  EntityActionHandler.heroes[heroId] = props
end

-- The hero's properties as the game read them, or nil before its role login.
function EntityActionHandler.heroProperties(heroId)
  return EntityActionHandler.heroes[tostring(heroId)]
end

EntityActionHandler.handle = ActionEventHandler.Bind(ActionEvents.G2C_Charactor_Login, onCharactorLogin)

return EntityActionHandler
