-- The sample main game's resource-download messages. The server's answer to the reward
-- question (C2G_resDownloadCanGetReward) names the packages whose download reward can be
-- claimed; the login's resource manager keeps them, and its canGetReward then tells whether
-- the reward of the extend package is open. The sample's server sends no such answer, so
-- nothing calls this in the sample; a game whose server answers calls it with the names read.
local ResDownloadActionHandler = {}

function ResDownloadActionHandler.onCanGetReward(packageNames)
  ResManager.Instance:setResRewardData(packageNames)
end

return ResDownloadActionHandler
