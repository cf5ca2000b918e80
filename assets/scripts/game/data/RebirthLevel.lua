-- The sample main game's rebirth data: per profession record, by level, the rebirth level and
-- count that role selection shows.
GameData = GameData or {}

local function record(levels)
  local levelData = {}
  for level, p in pairs(levels) do
    levelData[level] = {property = {rebirthLevel = p[1], rebirth = p[2]}}
  end
  return {levelData = levelData}
end

GameData.RebirthLevel = {
  rebirthLevel_warrior = record({[1] = {0, 0}, [60] = {1, 1}, [80] = {2, 2}}),
  rebirthLevel_enchanter = record({[1] = {0, 0}, [60] = {1, 1}, [80] = {2, 2}}),
  rebirthLevel_warlock = record({[1] = {0, 0}, [60] = {1, 1}, [80] = {2, 2}}),
}

return GameData.RebirthLevel
