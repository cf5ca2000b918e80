-- The main game's utility table (sample).
gUtils = gUtils or {}
function gUtils.gotoRechargeView() print("sample main game: recharge view") end
return gUtils
