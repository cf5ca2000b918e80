#pragma once
#include <string>

// The resource version block of a server-list reply, as far as the login chain checks it
// before the resource manager reads it: resVer is an object with baseUrl, version, pvr.baseMD5,
// extendUrl and pvr.extendMD5.
namespace ResVersion {
bool accept(const std::string& replyBody);
// Whether the packages must be updated before entering a server (the update flow decides; no
// update source is wired in this build, so never).
bool needsUpdate();
}  // namespace ResVersion
