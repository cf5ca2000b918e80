-- The sample's skill effect: a plain record of one effect.
SkillEffect = SkillEffect or {}
function SkillEffect.new(refId, ownerKind, ownerId, effectType, param)
  return {skillRefId = refId, ownerKind = ownerKind, ownerId = ownerId, effectType = effectType, param = param}
end
return SkillEffect
