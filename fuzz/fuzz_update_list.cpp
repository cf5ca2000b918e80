// The update list reply (and the extend probe's reply), routed by its tag as the HTTP tool hands
// it on, after a good version block. Input: byte 0 picks the download key the list was asked
// with (bits 0-2), the tag (bits 3-4) and the status (bit 5: not 200); the rest is the body.
// Checks: no crash; every download item's name is a plain file name (a patch's under the
// download folder).
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzWorld.h"
#include "src/VdxUtils.h"

namespace {

const char* const kKeys[] = {VdxUtils::DownloadKey::other,
                             VdxUtils::DownloadKey::base,
                             VdxUtils::DownloadKey::extend,
                             VdxUtils::DownloadKey::extendAndPatch,
                             VdxUtils::DownloadKey::baseNeedDelete,
                             VdxUtils::DownloadKey::extendNeedDelete,
                             "fromServer",
                             VdxUtils::DownloadKey::other};
const char* const kTags[] = {eHttpReqTag::ResUpdateTag, eHttpReqTag::ResUpdateSilentTag,
                             eHttpReqTag::ExtendVersion, eHttpReqTag::ResUpdateTag};

// The version block of the devserver's server list.
const char* const kResVer =
    R"({"baseUrl":"http://127.0.0.1/res/base_[resVer]_[format].vdx","version":"0.1.7.0",)"
    R"("extendUrl":"http://127.0.0.1/res/extend_[resVer]_[format].vdx",)"
    R"("pvr":{"baseMD5":"0123456789abcdef0123456789abcdef","extendMD5":"fedcba9876543210fedcba9876543210"}})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzzworld;
    World& w = World::get();
    if (size == 0) return 0;
    ResManager& res = w.res();
    static const nlohmann::json resVer = nlohmann::json::parse(kResVer);
    check(res.paserVersionData(resVer));
    res.clearPatchList();
    res.setDownloadCallBack([](ResManager::Done) {});
    const char* key = kKeys[data[0] & 7];
    res.setDownloadKey(key);
    int status = (data[0] & 32) ? 404 : 200;
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    w.reply(status, kTags[(data[0] >> 3) & 3], body);
    for (const auto& item : res.getPatchUrlList()) {
        std::string name = item.name;
        if (!item.package) {
            check(name.rfind("download//", 0) == 0);
            name = name.substr(10);
        }
        check(ResManager::isPlainName(name));
    }
    res.downloadCallBack = nullptr;
    return 0;
}
