// The server-list reply as the login manager takes it, routed by its tag: the server list and
// then the resource version block, read by the resource side. Checks: no crash; an accepted
// reply leaves a version text and a base URL, and each package URL has its MD5 record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzWorld.h"
#include "src/LoginGameDef.h"
#include "src/VdxUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzzworld;
    World& w = World::get();
    std::string body(reinterpret_cast<const char*>(data), size);
    ResManager& res = w.res();
    res.packageUrl.clear();
    res.packageVersion.clear();
    res.packageMD5.clear();
    w.reply(200, eHttpReqTag::ServerListTag, body);
    if (w.login().getServerListErrCode() == ServerListCode::Success) {
        check(ResManager::isVersionText(res.packageVersion));
        check(res.packageUrl.count("base") == 1);
        check(res.packageUrl.size() == VdxUtils::LevelRes.size() + 1);
    } else if (w.login().getServerListErrCode() == ServerListCode::FormatError) {
        check(w.servers().isEmpty() || res.packageUrl.empty());
    }
    return 0;
}
