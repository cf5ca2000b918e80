-- The sample main game's channel table: the channel id the login sends in the client info, by
-- channel code 1 and platform.
local ChannelTable = {}

local ids = {
  ["0"] = {android = "sample-android", ios = "sample-ios"},
  ["1001"] = {android = "dev-android", ios = "dev-ios"},
}

function ChannelTable.getChannelId(code, platform)
  local row = ids[tostring(code)]
  return row and row[platform] or ("sample-" .. tostring(code))
end

return ChannelTable
