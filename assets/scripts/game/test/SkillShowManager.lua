-- The sample's skill show manager: logs each skill use the skill show test view sends.
SkillShowManager = SkillShowManager or {}
function SkillShowManager.showSkillAnimate(use)
  local effect = use.effects and use.effects[1] or {}
  local param = effect.param or {}
  print(string.format("sample main game: skill %s from %s on %s, effect %s%s", tostring(use.skillRefId),
    tostring(use.attackerId), tostring(use.targetId), tostring(effect.effectType),
    param.x and (" to " .. param.x .. "," .. param.y) or ""))
end
return SkillShowManager
